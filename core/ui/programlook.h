#pragma once

// What every window of the program shares: the form font (ＭＳ Ｐゴシック 9 pt)
// for every window and control that names none, and the program's emblem as
// the icon of every window that has none of its own.
void useProgramLook();
