// The three operations between the items and the configuration store: the items built at
// start-up, their values taken over at Save and filled again at Default.
#pragma once

// Fills the whole item table from the page table: labels from `lang.ini` (the English
// defaults without it), kinds, maxima, depends-on and values from ConfigValues, the lists
// the items choose from and the recorded positions. Once, after LoadAllSettings and
// LoadCommonTexts.
void BuildPageItems();
// Copies the item values into ConfigValues (a one-byte value its low 8 bits), with the
// password time, the two delays in hundreds of milliseconds and the boot-up delay in
// seconds converted back. Choosers, pickers and the sleep timer are skipped: they wrote
// their values already. Nothing before BuildPageItems.
void TakeItemValues();
// The reverse: ConfigValues into the item values, the choosers' items from their choosers.
void FillItemsFromSettings();
// The Default button's choosers: each format chooser and the first clock's with its first
// entry, the second clock's with its second, their items set to the indexes.
void ResetChooserItems();
