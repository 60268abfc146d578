// Unattended mode: the watcher asks the power manager to keep the phone running with the
// display off (the power key then sends "unattended" instead of suspending), and gives
// it back while the lock screen is up. Only on an operating system above major version 4.
#pragma once

// Enters unattended mode when the watcher does not hold it yet (`UnattendedOn`).
void StartUnattendedMode();
// Leaves it when held; nothing while the phone synchronises.
void StopUnattendedMode();
