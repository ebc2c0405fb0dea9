#pragma once

// The producer's web address, which a click on the credits ticker opens. The
// end-to-end tests compare what the desktop was asked to open with it.
inline constexpr char ProducerAddress[] = "http://www.velmora-software.example/";
