#pragma once

namespace engine {
class AudioDevice;
class AudioLibrary;
class ClipLibrary;
class FontLibrary;
class SpriteLibrary;
} // namespace engine

namespace platform {

class Analytics;
class GameRandom;
class HouseAds;
class GameServices;
class Browser;
class Clock;
class NumberFormat;
class PreferenceStore;
class ScoreClient;
class Settings;
class StatisticsStore;
class SystemLanguage;
class TextResource;
class Translations;
class WebClient;

// The services main() builds, handed to the scene builders, which wire them into the
// components that need them. A test leaves out (nullptr) what it does not use.
struct Services {
    Settings* settings = nullptr;
    PreferenceStore* prefs = nullptr;
    PreferenceStore* currentGame = nullptr; // the game in progress, in a file beside the save
    SystemLanguage* language = nullptr;
    Clock* clock = nullptr;
    NumberFormat* numbers = nullptr;
    Analytics* analytics = nullptr;
    Browser* browser = nullptr;
    TextResource* texts = nullptr;
    Translations* translations = nullptr; // every text the player sees, in the player's language
    engine::SpriteLibrary* sprites = nullptr;
    engine::FontLibrary* fonts = nullptr;
    engine::AudioDevice* audio = nullptr;
    engine::AudioLibrary* clips = nullptr; // every sound and music clip, by enum member name
    engine::ClipLibrary* anims = nullptr;  // the animation clip files, parsed once for every scene
    GameRandom* random = nullptr;          // the game's one seeded random source
    WebClient* web = nullptr;              // web requests, polled once per frame by the main loop
    HouseAds* ads = nullptr;               // advertising, polled once per frame by its manager
    GameServices* games = nullptr;         // sign-in and leaderboards, polled by the social manager
    StatisticsStore* statistics = nullptr; // every finished game, for the statistics screen
    ScoreClient* scores = nullptr; // the shared leaderboard; none keeps it on this machine
};

} // namespace platform
