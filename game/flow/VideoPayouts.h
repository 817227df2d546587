// Connects the ad service to the game it pays into: the payout of every reward kind, the toast,
// the level number, the result screen's claim flag and the restart. Called once at start-up; every
// entry finds its target when it runs, so it serves every scene load.
#pragma once

void ConnectAdService();
