// The program's spine: the process entry and the order in which start-up brings the system up.
#pragma once

namespace app {

// The process entry: makes the program's objects, starts the toolkit, runs start_up and answers
// the exit code.
int program_main();
// The start-up sequence, ending in the message loop; answers 0 when the loop ends.
int start_up();

}  // namespace app
