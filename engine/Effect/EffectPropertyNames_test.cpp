#include "Effect/EffectPropertyNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace ZELK {
namespace {

TEST(EffectPropertyNames, EachFamilyKeepsItsSlotsAndSpellings)
{
    // The first and last entry of every family, and the odd spellings readers compare against.
    const std::pair<int, const char*> expected[] = {
        {0, "effect"},
        {10, "effect_2dbillboard_sort_in_effect"},
        {11, "layer"},
        {19, "layer_restate"},
        {20, "layer_bb_width"},
        {27, "layer_bb_offsetviewport"},
        {28, "layer_3bb_usegroundnormal"},
        {31, "layer_co_radiusbottom"},
        {38, "layer_co_texclamp"},
        {39, "layer_pb_param"},
        {42, "layer_tr_position1"},
        {45, "layer_tr_fallowparent"},
        {48, "layer_ln_beginpos"},
        {56, "layer_ln_midderwidth"},
        {65, "layer_ln_extenal"},
        {66, "layer_rp_beginpos"},
        {76, "layer_rp_uvscale"},
        {77, "layer_cp_area"},
        {80, "layer_es_rows"},
        {86, "layer_smd_transparent"},
        {90, "layer_dmd_transparent"},
        {99, "layer_sa_useg"},
        {105, "layer_ce_name"},
        {108, "layer_pt_quota"},
        {112, "layer_pt_prependicular"},
        {133, "layer_pt_emitterinsurface"},
        {134, "e_material"},
        {136, "e_material_zwritting"},
        {149, "e_material_uvvalue"},
        {150, "distortion_enable"},
        {156, "distortion_tc_sacleu"},
        {159, "distortion_only"},
        {160, "keyframe"},
        {162, "keyframe_oritation"},
        {173, "keyframe_autooritation"},
        {174, "particlecontrollerset"},
        {175, "controller"},
        {178, "controller_ts_direction"},
        {204, "controller_cs_setNum"},
        {237, "controller_rc_height"},
        {238, "value_space_local"},
        {239, "value_space_global"},
    };
    for (const auto& [index, name] : expected)
        EXPECT_STREQ(EffectPropertyNames[index], name) << "slot " << index;
}

TEST(EffectPropertyNames, NamedSlotsAreDistinctAndTheRestEmpty)
{
    std::set<std::string> seen;
    for (int i = 0; i < 240; ++i) {
        EXPECT_STRNE(EffectPropertyNames[i], "") << "slot " << i;
        EXPECT_TRUE(seen.insert(EffectPropertyNames[i]).second) << EffectPropertyNames[i];
    }
    for (int i = 240; i < 250; ++i)
        EXPECT_STREQ(EffectPropertyNames[i], "") << "slot " << i;
}

} // namespace
} // namespace ZELK
