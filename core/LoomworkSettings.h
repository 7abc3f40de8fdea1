#pragma once

#include "engine/assets/Asset.h"

#include <string>
#include <string_view>

namespace Loomwork::Core
{
// The framework's own settings, loaded as the built-in resource "Settings" (resources/Settings.json)
// and kept for the whole run. Only PrivacyPolicy is read at run time; the other links are carried for
// the game. The default address is a placeholder every game replaces in its Settings file.
class LoomworkSettings : public Engine::Asset
{
public:
    static constexpr std::string_view DefaultPrivacyPolicy = "https://example.com/privacy-policy";

    // The game's display name.
    std::string gameName = "Game Name";
    // Web address of the privacy policy (http or https).
    std::string privacyPolicy = std::string(DefaultPrivacyPolicy);
    // Web addresses of the game's social pages; carried for the game, nothing here reads them.
    std::string instagramLink = std::string(DefaultPrivacyPolicy);
    std::string facebookLink = std::string(DefaultPrivacyPolicy);

    const std::string& GameName() const { return gameName; }
    // The address OpenPrivacyPolicy opens in the browser.
    const std::string& PrivacyPolicy() const { return privacyPolicy; }
    const std::string& InstagramLink() const { return instagramLink; }
    const std::string& FacebookLink() const { return facebookLink; }
};
} // namespace Loomwork::Core
