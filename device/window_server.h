// The window server: every top-level window of the phone (class, title, owner,
// styles, rectangle, visibility, z-order), the foreground and focus, message
// delivery between processes, input routing and message boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "device/core.h"

namespace device {

struct Window {
  uint32_t hwnd = 0;
  std::u16string className;
  std::u16string title;
  uint32_t process = 0;   // owner process; 0 for windows the device owns
  uint32_t thread = 0;    // owner thread in that process
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool visible = false;
  bool enabled = true;
  uint32_t parent = 0;
  bool stub = false;      // device-owned: records what it receives
  std::vector<std::string> received;
};

struct MessageBoxRecord {
  uint32_t id = 0;
  uint32_t hwnd = 0;
  uint32_t process = 0;
  std::u16string text;
  std::u16string caption;
  uint32_t flags = 0;
  bool open = true;
  wire::MessageBoxButton answer = wire::MessageBoxButton::None;
};

class WindowServer {
 public:
  explicit WindowServer(DeviceCore& core);

  // ---- windows ----
  uint32_t Create(uint32_t process, uint32_t thread, const std::u16string& cls, const std::u16string& title,
                  uint32_t style, uint32_t exStyle, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t parent);
  uint32_t CreateStub(const std::u16string& cls, const std::u16string& title, uint32_t exStyle, bool visible);
  bool Destroy(uint32_t hwnd);
  Window* Find(uint32_t hwnd);
  uint32_t FindByName(const std::u16string* cls, const std::u16string* title) const;
  bool Show(uint32_t hwnd, wire::ShowCommand cmd, bool* wasVisible);
  bool SetForeground(uint32_t hwnd);
  uint32_t foreground() const { return foreground_; }
  uint32_t focus() const { return focus_; }
  uint32_t SetFocus(uint32_t hwnd);
  bool SetPos(uint32_t hwnd, uint32_t after, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);
  std::vector<uint32_t> ZOrder() const { return zorder_; }
  uint32_t desktop() const { return desktop_; }
  // Sizes full-screen windows to the turned screen and tells their owners (WM_WINDOWPOSCHANGED, WM_SIZE,
  // WM_SETTINGCHANGE 0x3002).
  void ScreenTurned(int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight);

  // ---- messages ----
  // A post from a program (sender) or from the device (sender null). False with 1400 for a missing window.
  bool Post(Session* sender, uint32_t hwnd, uint32_t msg, uint32_t wParam, int32_t lParam, uint32_t* error);
  // A send; the reply reaches the sender's request seq when the receiver answers (or 0 at once).
  void Send(Session& sender, uint32_t seq, uint32_t hwnd, uint32_t msg, uint32_t wParam, int32_t lParam);
  void SendResult(Session& from, uint32_t sendId, int32_t result);
  // A message the device itself sends without waiting for the answer (activation, shell messages).
  void Notify(uint32_t hwnd, uint32_t msg, uint32_t wParam, int32_t lParam);
  void Notify(uint32_t hwnd, wire::WindowMessage msg, uint32_t wParam, int32_t lParam);

  // ---- input ----
  bool Touch(wire::WindowMessage msg, int32_t x, int32_t y);
  // A key of the phone, real or injected. The power key always acts on the phone; the other
  // system keys do when the foreground process holds no key capture; every other key goes to
  // the focus window of the foreground process.
  bool Key(uint32_t vk, bool down, bool injected = false);
  // The key after the keyboard hooks let it pass: to the phone or to a window.
  bool RouteKey(uint32_t vk, bool down);
  // The keyboard hooks: true when they took the key, which they route themselves later.
  using KeyHook = std::function<bool(uint32_t vk, bool down, bool injected)>;
  // `pending` tells whether keys still wait in the hooks.
  void SetKeyHook(KeyHook hook, std::function<bool()> pending) {
    keyHook_ = std::move(hook);
    keysPending_ = std::move(pending);
  }
  bool KeysPending() const { return keysPending_ && keysPending_(); }
  // A key taken by the input method: VK_PROCESSKEY goes to the window, `vk` is what
  // ImmGetVirtualKey answers after it.
  bool ImeKey(uint32_t vk, bool down);
  uint32_t imeKey() const { return imeKey_; }
  void SetKeyCapture(uint32_t process, bool on);
  // The phone's own action for a system key that acts on the phone (the power key: the
  // display goes off and on).
  void SetSystemKeyHandler(std::function<void(uint32_t vk, bool down)> handler) {
    systemKeyHandler_ = std::move(handler);
  }
  // Other areas that act on the phone's own keys too (the phone program on talk and end).
  void AddSystemKeyObserver(std::function<void(uint32_t vk, bool down)> observer) {
    systemKeyObservers_.push_back(std::move(observer));
  }

  // A device-owned window played by an area (an outside program's stand-in): besides
  // recording what it receives, each message goes to `handler`, which must not change the
  // windows at once (it runs while the message is delivered).
  // A stand-in's messages are offered first to the interceptor (a program that replaced its
  // procedure): when it takes one (true), it hands it on later with DeliverToStandIn.
  using StandInInterceptor =
      std::function<bool(Session* sender, uint32_t hwnd, bool isSend, uint32_t msg, uint32_t wParam, int32_t lParam)>;
  void SetStandInInterceptor(StandInInterceptor interceptor) { interceptor_ = std::move(interceptor); }
  // The stand-in's own handling of a message: recorded, then its handler (nothing when the
  // window is gone).
  void DeliverToStandIn(const std::string& senderName, uint32_t hwnd, bool isSend, uint32_t msg, uint32_t wParam,
                        int32_t lParam);
  std::string SenderName(Session* sender) const;
  void SetStandIn(uint32_t hwnd, std::function<void(uint32_t msg, uint32_t wParam, int32_t lParam)> handler) {
    standIns_[hwnd] = std::move(handler);
  }

  // Told each time a window is brought to the front, also when it was there already (the
  // home screen paints itself when the desktop comes to the front).
  void SetForegroundObserver(std::function<void(uint32_t hwnd)> observer) { foregroundObserver_ = std::move(observer); }
  // Whether the window exists and is shown.
  bool Visible(uint32_t hwnd) const;

  // ---- message boxes ----
  MessageBoxRecord& OpenMessageBox(Session& owner, uint32_t ownerHwnd, const std::u16string& text,
                                   const std::u16string& caption, uint32_t flags);
  bool AnswerMessageBox(uint32_t id, wire::MessageBoxButton button);
  // The answer of an open message box to WM_CLOSE posted to its window.
  void CloseMessageBox(uint32_t hwnd);
  const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
  void SetMessageBoxPolicy(const std::string& policy) { policy_ = policy; }
  // Told when a box starts waiting for its answer (open) and when it is gone (closed).
  void SetMessageBoxObserver(std::function<void(const MessageBoxRecord&, bool open)> observer) {
    boxObserver_ = std::move(observer);
  }
  // Where a finger lifted over a waiting box lands: its button there, if any (the view that
  // draws the boxes knows their buttons).
  void SetMessageBoxHitTest(std::function<bool(const MessageBoxRecord&, int32_t x, int32_t y,
                                               wire::MessageBoxButton* button)>
                                hitTest) {
    boxHitTest_ = std::move(hitTest);
  }
  void MessageBoxWaiting(const MessageBoxRecord& box) {
    if (boxObserver_) boxObserver_(box, true);
  }

  // ---- processes ----
  void ProcessEnded(uint32_t process);
  std::string Describe(uint32_t hwnd) const;  // class "title" 0xHWND

 private:
  void Activate(uint32_t hwnd);
  void ActivateNextVisible();
  void BringToFrontOfBand(uint32_t hwnd);
  void RemoveFromZ(uint32_t hwnd);
  bool Deliver(Session* sender, const Window& target, uint32_t sendId, bool isSend, uint32_t msg, uint32_t wParam,
               int32_t lParam);

  DeviceCore& core_;
  std::map<uint32_t, Window> windows_;
  std::vector<uint32_t> zorder_;  // front first
  uint32_t nextHwnd_ = 0x10000;
  uint32_t foreground_ = 0;
  uint32_t focus_ = 0;
  uint32_t desktop_ = 0;
  std::vector<uint32_t> keyCapture_;  // processes holding key capture
  uint32_t imeKey_ = 0;
  std::function<void(uint32_t, bool)> systemKeyHandler_;
  std::vector<std::function<void(uint32_t, bool)>> systemKeyObservers_;
  std::map<uint32_t, std::function<void(uint32_t, uint32_t, int32_t)>> standIns_;
  StandInInterceptor interceptor_;
  KeyHook keyHook_;
  std::function<bool()> keysPending_;
  struct PendingSend {
    uint32_t callerProcess;
    uint32_t callerSeq;
    uint32_t targetProcess;
  };
  std::map<uint32_t, PendingSend> pendingSends_;
  uint32_t nextSendId_ = 1;
  std::vector<MessageBoxRecord> boxes_;
  uint32_t nextBoxId_ = 1;
  std::string policy_ = "auto";
  std::function<void(const MessageBoxRecord&, bool)> boxObserver_;
  std::function<void(uint32_t)> foregroundObserver_;
  std::function<bool(const MessageBoxRecord&, int32_t, int32_t, wire::MessageBoxButton*)> boxHitTest_;
  // The open box whose window is in front: touches and keys answer it.
  MessageBoxRecord* FrontBox();
  bool BoxTouch(MessageBoxRecord& box, wire::WindowMessage msg, int32_t x, int32_t y);
  bool BoxKey(MessageBoxRecord& box, uint32_t vk, bool down);
};

}  // namespace device
