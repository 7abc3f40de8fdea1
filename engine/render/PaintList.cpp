#include "engine/render/PaintList.h"

#include <algorithm>
#include <cctype>

namespace Engine
{
namespace
{
bool ContainsNoCase(std::string_view text, std::string_view word)
{
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                [&](char a, char b) { return lower(a) == b; });
    return it != text.end();
}
} // namespace

void PaintList::AddImage(std::string_view spriteName, const UiRect& rect, const Color& color)
{
    if (!(color.a > 0.0f) || !(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    Item item;
    item.kind = IsRoundSprite(spriteName) ? Item::Kind::Ellipse : Item::Kind::Rect;
    item.rect = rect;
    item.color = color;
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
