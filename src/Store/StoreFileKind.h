#pragma once

#include "Platform/EnumTable.h"

// The files the store writes, one per persisted collection, in the order a save writes them.
// The stored text is the file's name in the store folder; the label names its contents for
// the user.
enum class StoreFileKind {
    projects,
    brokerages,
    agents,
    teams,
    nationalBrands,
    complianceBodies,
    blueprints,
    presets,
    userProfile,
};

template <>
struct EnumTraits<StoreFileKind> {
    static constexpr EnumEntry<StoreFileKind> entries[] = {
        {StoreFileKind::projects, "projects.json", "listings"},
        {StoreFileKind::brokerages, "brokerages.json", "brokerages"},
        {StoreFileKind::agents, "agents.json", "agents"},
        {StoreFileKind::teams, "teams.json", "teams"},
        {StoreFileKind::nationalBrands, "nationalBrands.json", "national brands"},
        {StoreFileKind::complianceBodies, "complianceBodies.json", "compliance bodies"},
        {StoreFileKind::blueprints, "blueprints.json", "blueprints"},
        {StoreFileKind::presets, "presets.json", "presets"},
        {StoreFileKind::userProfile, "userProfile.json", "producer profile"},
    };
};
