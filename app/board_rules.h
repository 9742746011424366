#pragma once
// What the window does with the board rules when a board comes or goes.
struct myDocument;

// A board was created or read: the Realtime DRC and Insulation Check values
// go back to their defaults; a board read from a file also gets its nets
// recomputed (read is set then).
void board_arrived(myDocument *board, bool read);
