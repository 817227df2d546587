// Every key the game keeps in the stored settings, with its kind and the value a missing key reads
// as. Booleans are stored as the ints 1 and 0, int arrays and record arrays as text (see
// StoredSettings and JsonHelper). The game never deletes a key.
#pragma once

#include <string_view>

struct StoredKeys {
  // int, 0: index of the current level in the level sequence.
  static constexpr std::string_view LevelManager = "LevelManager";
  // int, 1: the level number shown to the player.
  static constexpr std::string_view LevelCounter = "LevelCounter";
  // int, 1: attempts at the current level.
  static constexpr std::string_view AttemptNum = "AttemptNum";
  // text "1" to "4", "1": which level sequence is played.
  static constexpr std::string_view SequenceNumber = "sequenceNumber";
  // bool, false.
  static constexpr std::string_view IsBonusLevel = "IsBonusLevel";
  // bool, false.
  static constexpr std::string_view IsBonusComplete = "IsBonusComplete";
  // int 0 to 2, 0: the bonus course to play next.
  static constexpr std::string_view BonusLevel = "BonusLevel";
  // int 0 to 9 (an Animals value), 0: the animal whose skin the bonus course offers.
  static constexpr std::string_view BonusSkinIndex = "BonusSkinIndex";
  // int, 0: the coin balance.
  static constexpr std::string_view Gold = "Gold";
  // int array, zeros: the player's upgrade level per animal (read only).
  static constexpr std::string_view AnimalSkinLevel = "AnimalSkinLevel";
  // int arrays of 10 levels, zeros: each opponent's upgrade level per animal.
  static constexpr std::string_view Enemy1AnimalSkinLevel = "Enemy1AnimalSkinLevel";
  static constexpr std::string_view Enemy2AnimalSkinLevel = "Enemy2AnimalSkinLevel";
  // text, JSON record array, empty text.
  static constexpr std::string_view SkinData = "SkinData";
  // text, JSON record array, empty text.
  static constexpr std::string_view FeedAnimals = "FeedAnimals";
  // text, a date, empty text: the last day the animals were fed.
  static constexpr std::string_view GetPrevDate = "GetPrevDate";
  // bool, false.
  static constexpr std::string_view IsFoodTutorialFinish = "IsFoodTutorialFinish";
  // bool, false.
  static constexpr std::string_view IsMute = "IsMute";
  // bool, true.
  static constexpr std::string_view IsVibration = "IsVibration";
  // text "True" or "False", written from the settings asset and never read back.
  static constexpr std::string_view Sound = "Sound";
  static constexpr std::string_view Vibrate = "Vibrate";
  // Presence only (written as the int 1): the player accepted the terms.
  static constexpr std::string_view AcceptTOS = "AcceptTOS";
  // Presence only, never written by the game: the privacy control is shown.
  static constexpr std::string_view ApplyGDPR = "ApplyGDPR";
  // Each framework item also keeps its unlock progress (int, 0, at most 100; 100 or more is
  // unlocked) under its own name (KALDOR::ItemManager).
};
