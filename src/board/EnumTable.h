#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The machinery of the game's enumerations. Member numbers are indexes (clip lists, text
// rows, tile pictures) and key offsets, and the names of GameDataKey and LandCharType are
// used as text (persisted keys, animation names), so every member is declared once in a
// list macro that yields both the enumeration and its name table: a name can never drift
// from its member. The enumerations themselves live with their owners.
//
//   CustomEnum::Name(CustomEnum::GameDataKey::BEST_SCORE)        -> "BEST_SCORE"
//   CustomEnum::FromName<CustomEnum::LandCharType>("b03")         -> LandCharType::b03
//   CustomEnum::Count<CustomEnum::PobbiType>()                    -> 4
//   CustomEnum::Offset(GameDataKey::LAND_ITEM_0, 9)               -> LAND_ITEM_2048

namespace CustomEnum {

template <typename T>
struct Entry {
    T member;
    std::string_view name;
};

// Specialised for each enumeration by CUSTOM_ENUM_TABLE; holds `static constexpr table`.
template <typename T>
struct Table;

template <typename T>
constexpr const auto& Members()
{
    return Table<T>::table;
}

template <typename T>
constexpr std::size_t Count()
{
    return Table<T>::table.size();
}

template <typename T>
constexpr int32_t Value(T member)
{
    return static_cast<int32_t>(member);
}

// The member's name as written in the source; empty for a number that is no member.
template <typename T>
constexpr std::string_view Name(T member)
{
    for (const Entry<T>& e : Table<T>::table)
        if (e.member == member)
            return e.name;
    return {};
}

// Exact, case-sensitive match ("b03", not "B03").
template <typename T>
constexpr std::optional<T> FromName(std::string_view name)
{
    for (const Entry<T>& e : Table<T>::table)
        if (e.name == name)
            return e.member;
    return std::nullopt;
}

template <typename T>
constexpr std::optional<T> FromValue(int32_t value)
{
    for (const Entry<T>& e : Table<T>::table)
        if (static_cast<int32_t>(e.member) == value)
            return e.member;
    return std::nullopt;
}

// Key arithmetic such as LAND_ITEM_0 + land; the caller keeps the result inside the group.
template <typename T>
constexpr T Offset(T base, int32_t n)
{
    return static_cast<T>(static_cast<int32_t>(base) + n);
}

} // namespace CustomEnum

#define CUSTOM_ENUM_MEMBER(name, number) name = number,
#define CUSTOM_ENUM_COUNT_ONE(name, number) +1

// Use at global scope, after the enumeration `type` was declared from LIST.
#define CUSTOM_ENUM_TABLE(type, LIST)                                                        \
    namespace CustomEnum {                                                                   \
    template <>                                                                              \
    struct Table<type> {                                                                     \
        using E = type;                                                                      \
        static constexpr std::array<Entry<E>, 0 LIST(CUSTOM_ENUM_COUNT_ONE)> table = {{      \
            LIST(CUSTOM_ENUM_TABLE_ROW)}};                                                   \
    };                                                                                       \
    }
#define CUSTOM_ENUM_TABLE_ROW(name, number) {E::name, #name},
