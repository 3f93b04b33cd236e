// Result items from "PosItem.ini" and bond strength factors from
// "Webull.dat": each bond slot gets the mean of its two particles' values.
#pragma once

class Model;

void ReadWebull(Model& model);
