#include "online/JsonData.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Whatever the content server sends, the parser answers with a document or a reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem;
    const auto document = JsonData::ParseGameBanners(std::string(reinterpret_cast<const char*>(data), size), &problem);
    if (!document && problem.empty())
        __builtin_trap(); // refused without saying why
    return 0;
}
