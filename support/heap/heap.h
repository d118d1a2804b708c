// The process's heap: transparent huge pages for it on Linux with the GNU C library.
//
// A large index makes a heap of hundreds of megabytes, and every build of the index and every
// render of the preview touch much of it afresh. Mapped 4 kB at a time, those page faults were a
// third of a whole build; with huge pages the kernel maps 2 MB at a time. The C library takes
// this choice only from the environment when a program starts, so the program starts itself once
// more with it.
#pragma once

#include <cstddef>

namespace heap {

// Called first thing in main with main's argv. Unless the environment already asks for huge
// pages for the heap, puts the setting into GLIBC_TUNABLES and starts the program again in the
// same process, with the same arguments. In the started program it puts the environment back as
// it was, so that programs it starts inherit nothing. Does nothing elsewhere, and returns (the
// program going on as it is) when the new start cannot be made.
void use_huge_pages(char** argv);

// Grows the heap by about `bytes` ahead of a command that is about to fill it (the build and the
// preview of a large index take hundreds of megabytes), and has the kernel map and clear that
// memory on a thread of its own, on another core, while the caller goes on. Clearing fresh memory
// is a large share of such a command where the machine hands out memory slowly (a virtual one
// above all). The memory stays the heap's afterwards. Does nothing where the kernel or the C
// library cannot do this.
void make_room(std::size_t bytes);
// The same, only when the heap has grown since room was last made (the room made then is used
// up): a cheap check, where finding the free room walks the whole heap.
void keep_room(std::size_t bytes);

}  // namespace heap
