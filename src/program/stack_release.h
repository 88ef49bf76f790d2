#pragma once

namespace brix {

// Gives the system back the pages of the stack below the caller's frame. What the start-up
// touched there once (ncurses reads a terminfo entry through buffers of 32 KB on the
// stack, some 120 KB below main) would otherwise stay resident and dirty for the whole
// session, in every session a host serves. Nothing below the caller is in use, and what is
// used there again comes back as fresh pages.
void release_stack_below_caller();

}  // namespace brix
