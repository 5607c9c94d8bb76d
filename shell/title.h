#pragma once
// The loading window, the intro video and the title screen of the start-up.
namespace zv {

// Runs them in order; the sounds are loaded here. Closes the loading window
// before it returns.
void RunLoadingAndTitle();

}  // namespace zv
