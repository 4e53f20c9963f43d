#include "platform/Picture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The header check runs on every downloaded picture before any decoder sees it: whatever it
// accepts must have a size a decoder may be given.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    int width = 0;
    int height = 0;
    std::string problem;
    if (platform::CheckPictureHeader(bytes, &width, &height, &problem)) {
        if (width < 1 || height < 1 || width > platform::kMaxPictureSide || height > platform::kMaxPictureSide)
            __builtin_trap();
    } else if (problem.empty()) {
        __builtin_trap();
    }
    return 0;
}
