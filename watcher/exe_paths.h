// Where the watcher finds the programs it starts: Kelo beside itself, the music player
// beside itself or in the sibling folder.
#pragma once

// Fills the watcher state's install folder, kelo path and fenu path from the program
// file's path. The fenu path is kelo's folder's "fenu.exe"; when that file is missing it
// is "fenu.exe" of the sibling folder (the folder's path without its last two characters,
// followed by "P": \Program Files\Kelo gives \Program Files\KeP), not tested again. An
// install folder shorter than three characters has no sibling folder and keeps its own
// fenu path.
void ComputeExePaths();
