// Pocket Weather (`ShowWeather` 3): the home city's day values in the registry, the first
// one holding today's date ("yyyy/MM/dd|"), as "|"-separated fields.
#pragma once

void LoadPocketWeather();
