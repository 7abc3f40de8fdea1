#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine
{
// The names under which an enumeration's values are written in data files. Registered once, next
// to the enumeration's component or asset registration, as a static object:
//   static const Engine::EnumNames<Cannon::CannonType> cannonTypes({{Cannon::CannonType::Single, "Single"},
//                                                                   {Cannon::CannonType::Gauge, "Gauge"}});
// Files name values only by these names; integers are refused.
template <class E> class EnumNames
{
    static_assert(std::is_enum_v<E>);

public:
    struct Entry
    {
        E value;
        std::string_view name; // must outlive the program's loads: use string literals
    };

    EnumNames(std::initializer_list<Entry> entries) { Table().assign(entries.begin(), entries.end()); }

    static bool IsRegistered() { return !Table().empty(); }
    static bool TryGetValue(std::string_view name, E& out)
    {
        for (const Entry& e : Table())
        {
            if (e.name == name)
            {
                out = e.value;
                return true;
            }
        }
        return false;
    }
    static bool TryGetName(E value, std::string_view& out)
    {
        for (const Entry& e : Table())
        {
            if (e.value == value)
            {
                out = e.name;
                return true;
            }
        }
        return false;
    }
    // "Add, Remove, Reset": the names in registration order, for error messages.
    static std::string List()
    {
        std::string text;
        for (const Entry& e : Table())
        {
            if (!text.empty()) text.append(", ");
            text.append(e.name);
        }
        return text;
    }

private:
    static std::vector<Entry>& Table()
    {
        static std::vector<Entry> table;
        return table;
    }
};
} // namespace Engine
