# The engine links Lua as C++ (script registration, script error reporting, log tracebacks).
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} PkgConfig::LUA Threads::Threads)
