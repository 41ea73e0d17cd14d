#pragma once
#include <QtGlobal>

// The characters that the readers of pages and files have looked at, counted
// by the readers as they walk. Every walk over outside text must stay linear
// in its size (a hostile 5 MB page or file included): a check compares this
// count with the size of the text instead of timing the walk, so the answer
// does not depend on how fast or busy the machine is. Counted per thread.
namespace ScanWork {
inline thread_local qsizetype looked = 0;
inline void add(qsizetype characters) { looked += characters; }
inline qsizetype total() { return looked; }
inline void reset() { looked = 0; }
}
