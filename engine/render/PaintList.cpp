/*
 * Collects images and texts as flat paint items in the order they are to be painted. AddImage and
 * AddText drop what could not be seen; AddInterface converts a whole interface list, adding
 * borders, shadows, corners and clips scaled to game pixels. Items are only ever appended, so
 * callers decide the layering by the order of their calls.
 */
#include "engine/render/PaintList.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Engine
{
namespace
{
// Only `text` is lowered, so `word` must be given in lower case: "BigCircle" contains "circle",
// but the word "Circle" would match nothing.
bool ContainsNoCase(std::string_view text, std::string_view word)
{
    // std::tolower is undefined for negative values, which a plain char may hold, hence the cast.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                [&](char a, char b) { return lower(a) == b; });
    return it != text.end();
}
} // namespace

void PaintList::AddImage(std::string_view spriteName, const UiRect& rect, const Color& color)
{
    // Written as !(x > 0) so that NaN is dropped along with zero and negative values.
    if (!(color.a > 0.0f) || !(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    Item item;
    item.kind = IsRoundSprite(spriteName) ? Item::Kind::Ellipse : Item::Kind::Rect;
    item.rect = rect;
    item.color = color;
    item.image = spriteName;
    _items.push_back(item);
}

void PaintList::AddText(std::string_view text, const UiRect& rect, const Color& color, float fontPixels,
                        Alignment alignment)
{
    if (text.empty() || !(color.a > 0.0f) || !(fontPixels > 0.0f)) return;
    Item item;
    item.kind = Item::Kind::Text;
    item.rect = rect;
    item.color = color;
    item.text = text;
    item.fontPixels = fontPixels;
    item.alignment = alignment;
    _items.push_back(item);
}

void PaintList::AddInterface(const UiDrawList& ui)
{
    for (const UiDrawList::Item& drawn : ui.Items())
    {
        // An empty clip hides the item entirely.
        if (drawn.clipped && !(drawn.clip.width > 0.0f && drawn.clip.height > 0.0f)) continue;
        // AddText may add nothing; comparing with this count keeps wrap and clip from landing on
        // an earlier item.
        const std::size_t before = _items.size();
        // A length in canvas units, in game pixels (the larger scale where the axes differ).
        const float unit = std::max(drawn.scale.x, drawn.scale.y);
        if (const Image* image = drawn.image)
        {
            const bool shadow = image->shadowColor.a > 0.0f;
            const bool border = image->borderWidth > 0.0f && image->borderColor.a > 0.0f;
            // A transparent fill is kept when a shadow or border shows. AddImage would drop it, so
            // the item is built here.
            if (!(drawn.color.a > 0.0f) && !shadow && !border) continue;
            if (!(drawn.rect.width > 0.0f) || !(drawn.rect.height > 0.0f)) continue;
            Item item;
            item.kind = IsRoundSprite(image->spriteName) ? Item::Kind::Ellipse : Item::Kind::Rect;
            item.rect = drawn.rect;
            item.color = drawn.color;
            item.image = image->spriteName;
            // With scale (1.5, 2) the unit is 2, so a radius of 8 becomes 16. Negative lengths
            // count as 0.
            item.cornerRadius = std::max(image->cornerRadius, 0.0f) * unit;
            item.borderWidth = std::max(image->borderWidth, 0.0f) * unit;
            // The outline is tinted like the fill; the shadow only fades with it.
            const Color& m = drawn.multiplier;
            const Color& b = image->borderColor;
            item.borderColor = {b.r * m.r, b.g * m.g, b.b * m.b, b.a * m.a};
            item.shadowColor = image->shadowColor;
            item.shadowColor.a *= m.a;
            // The offset is scaled per axis, unlike the lengths: (4, 4) at scale (1.5, 2) becomes
            // (6, 8).
            item.shadowOffset = {image->shadowOffset.x * drawn.scale.x,
                                 image->shadowOffset.y * drawn.scale.y};
            item.shadowBlur = std::max(image->shadowBlur, 0.0f) * unit;
            item.sliceMin = image->sliceMin;
            item.sliceMax = image->sliceMax;
            item.slicePixels = unit;
            _items.push_back(item);
        }
        else if (const Text* text = drawn.text)
        {
            // The label's em in screen pixels: its size times every scale above it.
            AddText(text->text, drawn.rect, drawn.color, static_cast<float>(text->fontSize) * drawn.scale.y,
                    text->alignment);
            // AddText takes no wrap setting, so it is set on the item just added.
            if (_items.size() > before) _items.back().wrap = text->wrap;
        }
        if (_items.size() > before && drawn.clipped)
        {
            _items.back().clipped = true;
            _items.back().clip = drawn.clip;
        }
    }
}

// Copies `count` items starting at `first`. The range must lie within `other`, and `other` must be
// a different list, since a vector cannot insert a range of its own elements.
void PaintList::Append(const PaintList& other, std::size_t first, std::size_t count)
{
    const auto begin = other._items.begin() + static_cast<std::ptrdiff_t>(first);
    _items.insert(_items.end(), begin, begin + static_cast<std::ptrdiff_t>(count));
}

bool PaintList::IsRoundSprite(std::string_view spriteName)
{
    for (std::string_view word : {"circle", "round", "dot", "disc"})
        if (ContainsNoCase(spriteName, word)) return true;
    return false;
}
} // namespace Engine
