// The heap of a throw-away copy of the process: what a forked copy allocates comes from fresh pages
// of its own, so that the copy writes to as few of the pages it shares with its parent as it can.
#pragma once

#include <cstddef>

/// A forked copy pays for every page it writes that it still shares with its parent (the system
/// copies the page on the first write). The game's heap is a patchwork of small objects, and the
/// allocator, left to itself, writes all over it: every free links the block into a list through its
/// first bytes, and a larger request sorts and merges the free blocks of the whole heap. Once a copy
/// has called `CopyHeap::enter`, every allocation of the process comes from pages mapped for the
/// copy alone (reused through free lists of its own), and a block the parent allocated is never
/// written to by the allocator again: freeing it does nothing, which costs nothing, since a copy ends
/// with `_exit` and its pages go with it. A build with the address sanitizer keeps its allocator, and
/// there `enter` does nothing.
namespace CopyHeap {

/// Turns the calling process into a copy for the rest of its life; call it in a forked child only,
/// before the child's work, and end the child with `_exit`. False when the copy's pages could not
/// be mapped: the process then goes on with the usual allocator, as before.
bool enter();

/// True in a copy that has entered.
bool entered();

/// Bytes of the copy's own pages in use so far (0 before `enter`).
std::size_t bytesMapped();

}  // namespace CopyHeap
