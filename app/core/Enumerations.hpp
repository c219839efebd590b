/*
 * Defines the scene, file type and endpoint enumerations with the tables that give their members
 * names and descriptions. EnumeratorExtensions::GetDescription searches these tables by value, so
 * a new member needs its own entry and a larger array size; without an entry its decimal number is
 * returned.
 */
#pragma once

#include "app/core/ContentServer.hpp"
#include "app/core/EnumDescriptions.hpp"

#include <array>
#include <string>

namespace wobblo {

// Descriptions are the engine scene names.
enum class EScenes { Splash, MainMenu, ColoringActivity, SelfieActivity, VideoPlayer, StoryBook };

// Descriptions list the file extensions of each kind, separated by "|".
enum class EFileType { Video, Audio, Image, Data, Invalid };

// Descriptions are full addresses: the content server's origin followed by the path.
enum class EEndPoints { VersionEndPoint, ConfigEndPoint };

template <>
struct EnumDescriptions<EScenes> {
    // The description can differ from the member's name: ColoringActivity gives "WobbloColoring".
    static constexpr std::array<EnumMember<EScenes>, 6> Members{{
        {EScenes::Splash, "Splash", "Splash"},
        {EScenes::MainMenu, "MainMenu", "MainMenu"},
        {EScenes::ColoringActivity, "ColoringActivity", "WobbloColoring"},
        {EScenes::SelfieActivity, "SelfieActivity", "SelfieCamera"},
        {EScenes::VideoPlayer, "VideoPlayer", "VideoPlayer"},
        {EScenes::StoryBook, "StoryBook", "StoryBook"},
    }};
};

template <>
struct EnumDescriptions<EFileType> {
    // GetDescription returns the joined list, such as ".avi|.mp4", so a caller must split it at
    // "|".
    static constexpr std::array<EnumMember<EFileType>, 5> Members{{
        {EFileType::Video, "Video", ".avi|.mp4"},
        {EFileType::Audio, "Audio", ".mp3|.ogg|.wav"},
        {EFileType::Image, "Image", ".png|.jpg"},
        {EFileType::Data, "Data", ".json"},
        {EFileType::Invalid, "Invalid", "."},
    }};
};

template <>
struct EnumDescriptions<EEndPoints> {
    // data() can serve as a C string here because both paths view whole string literals, which end
    // in a null character.
    static constexpr std::array<EnumMember<EEndPoints>, 2> Members{{
        {EEndPoints::VersionEndPoint, "VersionEndPoint", ContentServer::VersionPath.data()},
        {EEndPoints::ConfigEndPoint, "ConfigEndPoint", ContentServer::ConfigPath.data()},
    }};

    // The origin is read at each call, so SetOrigin must run first; before that the result is the
    // bare path.
    static std::string Describe(const EnumMember<EEndPoints>& member) {
        return ContentServer::Origin() + member.description;
    }
};

}  // namespace wobblo
