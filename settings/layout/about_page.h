// The About page: the program's about line, which is the page's link, the freeware notice
// and the disclaimer rendered once into PageBackground, and the page's button.
#pragma once

// The About page, the last of the fourteen.
inline constexpr int kAboutPage = 13;

// Renders the page and its scroll metrics; false when its background cannot be made (its
// texts are given back first).
bool BuildAboutPage();
