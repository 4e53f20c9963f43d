#include "app/App.h"

namespace app {

int Run(int, char**)
{
    return 0;
}

} // namespace app
