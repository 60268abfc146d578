// The notification panels and the busy-SMS offer close; each does nothing on another screen.
#pragma once

// The busy-SMS offer closes.
void BusyPanel2Normal();
// The reminder panel closes.
void Notify2Normal();
// The message preview closes.
void Msg2Normal();
// The task panel closes.
void Task2Normal();
// The missed-call panel closes.
void MissedCall2Normal();
