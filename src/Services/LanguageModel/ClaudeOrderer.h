#pragma once

#include "Models/Listing/Project.h"
#include "Services/LanguageModel/ClaudeImages.h"

#include <QList>

#include <stop_token>

// Puts a listing's media in the order a viewer would tour the home, asking the hosted language
// model with one small picture of every item.
namespace ClaudeOrderer {

inline constexpr int candidatePixels = 768;

// One upright JPEG of every media item of the listing, in stored order, at most 768 pixels on the
// long side (a clip by one still); items that cannot be read are left out. Blocking.
QList<ImageEntry> candidates(const Project& project, std::stop_token stop = {});

}  // namespace ClaudeOrderer
