#pragma once
// The pictures of the map and the zone dialog, and the zone outline table:
//   409       the zone map (500 x 500), painted from the outline table that keiarea.csv is written from,
//             so that a click on the map and the picture always agree
//   410       the explanation of the zones (690 x 530)
//   436       the "back to the site" button
// and, into the SystemData folder, keiarea.csv and OffLine.bmp (the map while offline).
#include <QDir>

// Writes the pictures into `bitmaps` and, when given, the two data files into `systemData`.
bool PaintGeodataPictures(const QDir& bitmaps, const QDir* systemData);
