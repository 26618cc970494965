#include "Scene/ObjectPropertyNames.h"

namespace ZELK {

const char* const ObjectPropertyNames[98] = {
    // obj_ (0-18)
    "obj_name", "obj_position", "obj_oritation", "obj_scale", "obj_mirror", "obj_pitch", "obj_yaw",
    "obj_roll", "obj_piror", "obj_resource", "obj_reflectobj", "obj_reflectprobe", "obj_customname",
    "obj_loadtype", "obj_discardalpha", "obj_pvstype", "obj_pvsid", "obj_blendalpha", "obj_viewdistance",
    // sm_ (19-37)
    "sm_submeshnum", "sm_renderglow", "sm_iscanwalk", "sm_isrender", "sm_fog", "sm_blendcolor",
    "sm_iscollision", "sm_iscaculatefog", "sm_uvscale", "sm_lmsize", "sm_visible", "sm_firstblend",
    "sm_layer", "sm_imposter", "sm_specialimposter", "sm_castshadow", "sm_diffuseboost", "sm_emissiveboost",
    "sm_metallic",
    // dm_ (38-41), ef_ (42-43)
    "dm_color", "dm_brighten", "dm_skeleton", "dm_animation", "ef_color", "ef_scaletime",
    // wr_ (44-57)
    "wr_normalmap", "wr_foammap", "wr_watercolor", "wr_depthscale", "wr_fresnellogarithm",
    "wr_fresnelexponent", "wr_waveflowscale", "wr_waveflowspeedx", "wr_waveflowspeedz", "wr_wavespeedx",
    "wr_wavespeedz", "wr_gridsize", "wr_foamscaleu", "wr_foamscalev",
    // lo_ (58-61), lt_ (62-71)
    "lo_type", "lo_id", "lo_count", "lo_radius", "lt_color", "lt_radius", "lt_brightness", "lt_falloff",
    "lt_indirscale", "lt_indirsaturate", "lt_shadowexp", "lt_castshadow", "lt_innerangle", "lt_gradientangle",
    // enl_ (72), ca_ (73), sr_ (74)
    "enl_disabledirectlight", "ca_time", "sr_radius",
    // cd_ (75-82), dc_ (83), rw_ (84)
    "cd_layerid", "cd_height", "cd_distance", "cd_facepitch", "cd_rotatespeed", "cd_color", "cd_pitch",
    "cd_yaw", "dc_param", "rw_halfgridnum",
    // oc_ (85-97)
    "oc_gridsize", "oc_phasest", "oc_amplitudes", "oc_waveheightscale", "oc_wavespeed", "oc_wavedirect",
    "oc_shorecolor", "oc_seacolor", "oc_flowuscale", "oc_flowvscale", "oc_fresnelparam", "oc_normalblend",
    "oc_higheffective"};

const char* const CameraAnimationPropertyNames[57] = {
    // obj_ (0-10)
    "obj_name", "obj_position", "obj_oritation", "obj_scale", "obj_mirror", "obj_pitch", "obj_yaw",
    "obj_roll", "obj_piror", "obj_resource", "obj_note",
    // sm_ (11-21)
    "sm_submeshnum", "sm_renderglow", "sm_iscanwalk", "sm_isrender", "sm_iscollision", "sm_iscaculatefog",
    "sm_uvscale", "sm_lmsize", "sm_visible", "sm_alphatest", "sm_isgray",
    // dm_ (22-25), ef_ (26-27)
    "dm_color", "dm_brighten", "dm_skeleton", "dm_animation", "ef_color", "ef_time",
    // lo_ (28-31), lt_ (32-41)
    "lo_type", "lo_id", "lo_count", "lo_radius", "lt_color", "lt_radius", "lt_brightness", "lt_falloff",
    "lt_indirscale", "lt_indirsaturate", "lt_shadowexp", "lt_castshadow", "lt_innerangle", "lt_gradientangle",
    // ca_ (42-55), hz_ (56)
    "ca_time", "ca_staytime", "ca_timescale", "ca_pauseskill", "ca_darkness", "ca_darktime", "ca_lightness",
    "ca_lighttime", "ca_isfocus", "ca_isresetfirst", "ca_playfadetime", "ca_stopfadetime", "ca_isstay",
    "ca_isdark", "hz_alpha"};

} // namespace ZELK
