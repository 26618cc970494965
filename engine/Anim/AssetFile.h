#pragma once

#include <functional>
#include <memory>

namespace ZELK {

class DataStream;
class Resource;

// The prepare step of a resource read from its own binary file: opens the file into stream (a
// missing file starts its download and fails), then runs parse. A damaged file (the byte cursor's
// error) runs cleanup and logs `failure` with the resource name, followed by what and where.
bool prepareFromFile(Resource& resource, std::unique_ptr<DataStream>& stream, const char* failure,
                     const std::function<bool()>& parse, const std::function<void()>& cleanup);

} // namespace ZELK
