// Registers the factories of the track components the layouts name and the race owns: "Gold",
// "ElephantObstacles", "Hunter", "SwordHunter" and "LevelFinishManager". Each binds the scene
// references its data cannot name (the coin's mesh, the obstacle variants, the hunter's controller,
// javelin, body mesh and fallen material). Safe to call more than once.
#pragma once

void RegisterLevelComponents();
