#pragma once

namespace app {

// Parses the command line, builds the services in order, runs the game, tears down.
int Run(int argc, char** argv);

} // namespace app
