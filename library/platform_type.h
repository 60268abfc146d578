// Which kind of phone the program runs on.
#pragma once

// True when the platform type text (SystemParametersInfo SPI_GETPLATFORMTYPE into 64 bytes)
// can be read and is "Smartphone", ignoring case.
bool IsSmartphonePlatform();
