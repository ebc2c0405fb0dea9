#pragma once

// Gives readers the ticker as static text carrying its whole line once, whatever
// part of it is in view, with a press action that acts as a click on it. The
// ticker sends readers nothing as it moves.
void installScrollingTextAccessibility();
