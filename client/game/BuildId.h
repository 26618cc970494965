#pragma once

// The build identifiers logged at start-up: the source revision the program was built from.

#ifndef MW_BUILD_ID
#define MW_BUILD_ID "0000000000000000000000000000000000000000"
#endif

namespace GameClient {

inline constexpr const char* kClientBuildId = MW_BUILD_ID;
inline constexpr const char* kCoreBuildId = MW_BUILD_ID;

} // namespace GameClient
