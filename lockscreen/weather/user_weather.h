// The user weather value (`ShowWeather` 5): `UserWeather` under the configuration key, which
// any outside program may write; "|"-separated fields, the first character naming the kind:
//   C|icon|free text    the picture of the icon number and the free text
//   S|cell|high|low     that cell of weather.png and "high°/low°"
//   P|code|high|low     the picture of the code's icon number and "high°/low°" (W the same)
#pragma once

void LoadUserWeather();
