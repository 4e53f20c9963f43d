/*
 * Declares the game's enumerations from list macros and gives them compile-time lookups between
 * member, number and name. Each list is expanded three times: once for the enumeration, once to
 * count its rows and once to fill its name table. The templates reach a table through the
 * specialisation of Table for their type, so one set of functions serves all the enumerations. The
 * order below matters: templates, helper macros, lists, enumerations, and last the tables, which
 * need the finished types.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The game's shared enumerations. Member numbers are indexes (clip lists, text rows,
// tile pictures) and key offsets, and the names of GameDataKey and LandCharType are used
// as text (persisted keys, animation names), so every member is declared once in a list
// macro that yields both the enumeration and its name table: a name can never drift from
// its member.
//
//   CustomEnum::Name(CustomEnum::GameDataKey::BEST_SCORE)        -> "BEST_SCORE"
//   CustomEnum::FromName<CustomEnum::LandCharType>("b03")         -> LandCharType::b03
//   CustomEnum::Count<CustomEnum::PobbiType>()                    -> 4
//   CustomEnum::Offset(GameDataKey::LAND_ITEM_0, 9)               -> LAND_ITEM_2048

namespace CustomEnum {

// One row of a name table. The name views a string literal, so it stays valid for the whole run
// and can be kept without copying.
template <typename T>
struct Entry {
    T member;
    std::string_view name;
};

// Specialised for each enumeration by CUSTOM_ENUM_TABLE; holds `static constexpr table`.
template <typename T>
struct Table;

// The whole table by reference, in list order, for callers that walk through the members.
template <typename T>
constexpr const auto& Members()
{
    return Table<T>::table;
}

// Counts rows, sentinels included: BlockMoveDir gives 6, although only four of its members are
// directions.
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
    // An empty name is how a caller recognises a number outside the list, for instance one
    // produced by Offset.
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

// The checked way from a number to a member: for PlayState, 5 gives RESULT and 6 gives nullopt,
// where a plain cast would yield a value without a name.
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
    // Nothing is checked here: LAND_ITEM_0 + 11 is LAND_ITEM_8192, but + 12 is already
    // POBBI_ITEM_0, a key of another group.
    return static_cast<T>(static_cast<int32_t>(base) + n);
}

} // namespace CustomEnum

// Turns a list row into an enumerator with its number written out, so a member's value does not
// depend on its position in the list.
#define CUSTOM_ENUM_MEMBER(name, number) name = number,
// Each row adds "+1" after the leading 0 in the array size: a list of three rows gives 0 +1 +1 +1
// = 3, exactly the number of entries that follow.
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
// Stringizing the argument takes the name exactly as spelled, case included. E is the alias set
// inside the Table specialisation, which spares the rows from carrying their type. Defining this
// after its user is fine, since macros are expanded only where the table macro is used.
#define CUSTOM_ENUM_TABLE_ROW(name, number) {E::name, #name},

// clang-format off
#define CUSTOM_ENUM_OURGAMESSTATE(X) X(NONE, 0) X(NEW, 1) X(BANG, 2)

// The three numbered groups are reached by offset and must stay contiguous and in this order:
// LAND_ITEM at 6 to 17, POBBI_ITEM at 18 to 21, LAND_TIME at 22 to 33. LAND_ITEM and LAND_TIME
// have twelve keys each, one for each LandType, so land 3 is LAND_ITEM_32 (9) and LAND_TIME_32
// (25).
#define CUSTOM_ENUM_GAMEDATAKEY(X) \
    X(SETTING_BGM, 0) X(SETTING_SOUND, 1) X(BEST_SCORE, 2) X(OURGAMES_LENGTH, 3) \
    X(OURGAMES_BANG, 4) X(COIN, 5) \
    X(LAND_ITEM_0, 6) X(LAND_ITEM_8, 7) X(LAND_ITEM_16, 8) X(LAND_ITEM_32, 9) \
    X(LAND_ITEM_64, 10) X(LAND_ITEM_128, 11) X(LAND_ITEM_256, 12) X(LAND_ITEM_512, 13) \
    X(LAND_ITEM_1024, 14) X(LAND_ITEM_2048, 15) X(LAND_ITEM_4096, 16) X(LAND_ITEM_8192, 17) \
    X(POBBI_ITEM_0, 18) X(POBBI_ITEM_1, 19) X(POBBI_ITEM_2, 20) X(POBBI_ITEM_3, 21) \
    X(LAND_TIME_0, 22) X(LAND_TIME_8, 23) X(LAND_TIME_16, 24) X(LAND_TIME_32, 25) \
    X(LAND_TIME_64, 26) X(LAND_TIME_128, 27) X(LAND_TIME_256, 28) X(LAND_TIME_512, 29) \
    X(LAND_TIME_1024, 30) X(LAND_TIME_2048, 31) X(LAND_TIME_4096, 32) X(LAND_TIME_8192, 33)

#define CUSTOM_ENUM_GAMESTATE(X) X(NONE, 0) X(INIT, 1) X(LOGO, 2) X(TITLE, 3) X(PLAY, 4)

// READY and RESTART both set up a new game in PlayScene, which moves on to PLAY after a delay.
#define CUSTOM_ENUM_PLAYSTATE(X) \
    X(NONE, 0) X(READY, 1) X(RESTART, 2) X(PLAY, 3) X(GAMEOVER, 4) X(RESULT, 5)

#define CUSTOM_ENUM_LANGUAGETEXTTYPE(X) \
    X(COMM_MOREGAMES, 0) X(COMM_ERR, 1) X(COMM_ERR_ADS, 2) X(SHARE_RESULT, 3) X(EXIT_GAME, 4)

#define CUSTOM_ENUM_SOUND(X) \
    X(BTN_COMMON, 0) X(RESULT_GAMEOVER, 1) X(RESULT_BEST_SCORE, 2) X(RESULT_BEST_SCORE_LOOP, 3) \
    X(BALLOON_REWARD, 4) X(BALLOON_GONE, 5) X(ITEM_APPEAR, 6) X(ITEM_TAP, 7) \
    X(BLOCK_SELECT, 8) X(ITEM_REMOVE, 9) X(ITEM_UNDO, 10) X(ITEM_DOUBLE, 11) \
    X(BLOCK_MOVE, 12) X(SHOP_BUILD, 13) X(SHOP_TAP, 14) X(COIN, 15) X(FANFARE, 16) \
    X(SHOP_CHAR_BUY, 17) X(SHOP_CHAR_SELECT, 18) X(COIN_TAP, 19) X(AD_JINGLE, 20)

// After a game over OPENING is played once and MAIN then loops.
#define CUSTOM_ENUM_BGM(X) X(MAIN, 0) X(OPENING, 1) X(GAMEOVER, 2)

// NONE and MAX_COUNT are members but not directions.
#define CUSTOM_ENUM_BLOCKMOVEDIR(X) \
    X(NONE, 0) X(UP, 1) X(DOWN, 2) X(LEFT, 3) X(RIGHT, 4) X(MAX_COUNT, 5)

// The play panel's "ADD" button is the one that asks for DOUBLE.
#define CUSTOM_ENUM_POBBISKILL(X) X(NONE, 0) X(REMOVE, 1) X(UNDO, 2) X(DOUBLE, 3)

#define CUSTOM_ENUM_SHOPLANDSTATE(X) X(LOCK, 0) X(ACCEPT, 1) X(COMPLETE, 2)

#define CUSTOM_ENUM_SHOPPOBBISTATE(X) X(BUY, 0) X(CHECK_OFF, 1) X(CHECK_ON, 2)

// From 1 on, land n belongs to the tile value 2 to the power n + 2: land 1 to 8, land 11 to 8192.
// CountUI relies on this order when it turns a tile's index into a land.
#define CUSTOM_ENUM_LANDTYPE(X) \
    X(LAND_0, 0) X(LAND_8, 1) X(LAND_16, 2) X(LAND_32, 3) X(LAND_64, 4) X(LAND_128, 5) \
    X(LAND_256, 6) X(LAND_512, 7) X(LAND_1024, 8) X(LAND_2048, 9) X(LAND_4096, 10) \
    X(LAND_8192, 11)

// Four members, matching the four POBBI_ITEM keys.
#define CUSTOM_ENUM_POBBITYPE(X) X(POBBI_S01, 0) X(POBBI_S02, 1) X(POBBI_S03, 2) X(POBBI_S04, 3)

#define CUSTOM_ENUM_LANDCHARTYPE(X) X(c01, 0) X(c02, 1) X(b01, 2) X(b02, 3) X(b03, 4) X(b04, 5)

#define CUSTOM_ENUM_CHARANIMSTATE(X) X(IDLE, 0) X(MOVE, 1) X(SAD, 2) X(FEVER, 3)

// SAD and FEVER are 3 and 4 here but 2 and 3 in CharAnimState, so a number from one must not be
// cast to the other.
#define CUSTOM_ENUM_POBBIANIMSTATE(X) X(IDLE, 0) X(ACTIVE_0, 1) X(ACTIVE_1, 2) X(SAD, 3) X(FEVER, 4)

#define CUSTOM_ENUM_COINBALLOONSTATE(X) X(IDLE, 0) X(GET, 1)
// clang-format on

namespace CustomEnum {

// The fixed int32_t base makes a cast from any number in that range well defined, even when no
// member has it; the arithmetic in Offset depends on that.
enum class OurGamesState : int32_t { CUSTOM_ENUM_OURGAMESSTATE(CUSTOM_ENUM_MEMBER) };
enum class GameDataKey : int32_t { CUSTOM_ENUM_GAMEDATAKEY(CUSTOM_ENUM_MEMBER) };
enum class GameState : int32_t { CUSTOM_ENUM_GAMESTATE(CUSTOM_ENUM_MEMBER) };
enum class PlayState : int32_t { CUSTOM_ENUM_PLAYSTATE(CUSTOM_ENUM_MEMBER) };
enum class LanguageTextType : int32_t { CUSTOM_ENUM_LANGUAGETEXTTYPE(CUSTOM_ENUM_MEMBER) };
enum class Sound : int32_t { CUSTOM_ENUM_SOUND(CUSTOM_ENUM_MEMBER) };
enum class BGM : int32_t { CUSTOM_ENUM_BGM(CUSTOM_ENUM_MEMBER) };
enum class BlockMoveDir : int32_t { CUSTOM_ENUM_BLOCKMOVEDIR(CUSTOM_ENUM_MEMBER) };
enum class PobbiSkill : int32_t { CUSTOM_ENUM_POBBISKILL(CUSTOM_ENUM_MEMBER) };
enum class ShopLandState : int32_t { CUSTOM_ENUM_SHOPLANDSTATE(CUSTOM_ENUM_MEMBER) };
enum class ShopPobbiState : int32_t { CUSTOM_ENUM_SHOPPOBBISTATE(CUSTOM_ENUM_MEMBER) };
enum class LandType : int32_t { CUSTOM_ENUM_LANDTYPE(CUSTOM_ENUM_MEMBER) };
enum class PobbiType : int32_t { CUSTOM_ENUM_POBBITYPE(CUSTOM_ENUM_MEMBER) };
enum class LandCharType : int32_t { CUSTOM_ENUM_LANDCHARTYPE(CUSTOM_ENUM_MEMBER) };
enum class CharAnimState : int32_t { CUSTOM_ENUM_CHARANIMSTATE(CUSTOM_ENUM_MEMBER) };
enum class PobbiAnimState : int32_t { CUSTOM_ENUM_POBBIANIMSTATE(CUSTOM_ENUM_MEMBER) };
enum class CoinBalloonState : int32_t { CUSTOM_ENUM_COINBALLOONSTATE(CUSTOM_ENUM_MEMBER) };

} // namespace CustomEnum

// An enumeration needs its line here before the lookups can be used on it. Without one, Table
// stays an incomplete type and the call fails to compile instead of returning an empty name.
CUSTOM_ENUM_TABLE(CustomEnum::OurGamesState, CUSTOM_ENUM_OURGAMESSTATE)
CUSTOM_ENUM_TABLE(CustomEnum::GameDataKey, CUSTOM_ENUM_GAMEDATAKEY)
CUSTOM_ENUM_TABLE(CustomEnum::GameState, CUSTOM_ENUM_GAMESTATE)
CUSTOM_ENUM_TABLE(CustomEnum::PlayState, CUSTOM_ENUM_PLAYSTATE)
CUSTOM_ENUM_TABLE(CustomEnum::LanguageTextType, CUSTOM_ENUM_LANGUAGETEXTTYPE)
CUSTOM_ENUM_TABLE(CustomEnum::Sound, CUSTOM_ENUM_SOUND)
CUSTOM_ENUM_TABLE(CustomEnum::BGM, CUSTOM_ENUM_BGM)
CUSTOM_ENUM_TABLE(CustomEnum::BlockMoveDir, CUSTOM_ENUM_BLOCKMOVEDIR)
CUSTOM_ENUM_TABLE(CustomEnum::PobbiSkill, CUSTOM_ENUM_POBBISKILL)
CUSTOM_ENUM_TABLE(CustomEnum::ShopLandState, CUSTOM_ENUM_SHOPLANDSTATE)
CUSTOM_ENUM_TABLE(CustomEnum::ShopPobbiState, CUSTOM_ENUM_SHOPPOBBISTATE)
CUSTOM_ENUM_TABLE(CustomEnum::LandType, CUSTOM_ENUM_LANDTYPE)
CUSTOM_ENUM_TABLE(CustomEnum::PobbiType, CUSTOM_ENUM_POBBITYPE)
CUSTOM_ENUM_TABLE(CustomEnum::LandCharType, CUSTOM_ENUM_LANDCHARTYPE)
CUSTOM_ENUM_TABLE(CustomEnum::CharAnimState, CUSTOM_ENUM_CHARANIMSTATE)
CUSTOM_ENUM_TABLE(CustomEnum::PobbiAnimState, CUSTOM_ENUM_POBBIANIMSTATE)
CUSTOM_ENUM_TABLE(CustomEnum::CoinBalloonState, CUSTOM_ENUM_COINBALLOONSTATE)
