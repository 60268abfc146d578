// Wave output over the device link: the device plays the buffers and reports each one
// played; the process keeps the open devices, their queued headers and a driver thread per
// device that runs the program's callback.
#include "platform/sound/wave_out.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/link/device_link.h"

namespace {

// A format record's own bytes beyond this are no format the phone knows.
constexpr WORD kMaxFormatExtra = 1024;

// An open device. Its headers and its queue of callbacks are guarded by `m`; the driver
// thread hands the callbacks on in the order they came.
class OpenDevice : public std::enable_shared_from_this<OpenDevice> {
 public:
  OpenDevice(uint32_t id, WAVEOUTPROC proc, DWORD_PTR instance) : id_(id), proc_(proc), instance_(instance) {}
  OpenDevice(const OpenDevice&) = delete;
  OpenDevice& operator=(const OpenDevice&) = delete;

  uint32_t id() const { return id_; }
  HWAVEOUT handle() const { return reinterpret_cast<HWAVEOUT>(static_cast<uintptr_t>(id_)); }

  // A header goes into the queue; its number for the device.
  uint32_t Queue(WAVEHDR* header) {
    std::lock_guard<std::mutex> g(m_);
    uint32_t number = nextBuffer_++;
    header->dwFlags = (header->dwFlags | WHDR_INQUEUE) & ~WHDR_DONE;
    queued_[number] = header;
    return number;
  }
  // A write the device refused: the header is no longer queued.
  void Unqueue(uint32_t number) {
    std::lock_guard<std::mutex> g(m_);
    auto it = queued_.find(number);
    if (it == queued_.end()) return;
    it->second->dwFlags &= ~WHDR_INQUEUE;
    queued_.erase(it);
  }
  // The device played buffer `number` (a buffer reset before is no longer known).
  void Played(uint32_t number) {
    std::lock_guard<std::mutex> g(m_);
    auto it = queued_.find(number);
    if (it == queued_.end()) return;
    DoneLocked(it->second);
    queued_.erase(it);
  }
  // Every queued buffer comes back done.
  void ReturnAll() {
    std::lock_guard<std::mutex> g(m_);
    for (auto& [number, header] : queued_) DoneLocked(header);
    queued_.clear();
  }
  bool Playing() {
    std::lock_guard<std::mutex> g(m_);
    return !queued_.empty();
  }
  bool IsQueued(const WAVEHDR* header) {
    std::lock_guard<std::mutex> g(m_);
    for (const auto& [number, queued] : queued_)
      if (queued == header) return true;
    return false;
  }
  void Announce(UINT message) {
    std::lock_guard<std::mutex> g(m_);
    callbacks_.push_back({message, nullptr});
    cv_.notify_one();
  }
  // The driver thread holds the device until it ends, so that a device closed by its own
  // callback is still there while that callback returns.
  void StartDriver() {
    driver_ = std::thread([self = shared_from_this()] { self->RunDriver(); });
  }
  // The last callback is WOM_CLOSE; the driver thread ends after it. On the driver thread
  // itself (a callback closing its device, which the platform does not allow) the thread
  // is left to end by itself.
  void EndDriver() {
    {
      std::lock_guard<std::mutex> g(m_);
      if (ending_) return;
      ending_ = true;
      cv_.notify_one();
    }
    if (std::this_thread::get_id() == driver_.get_id()) driver_.detach();
    else if (driver_.joinable()) driver_.join();
  }

 private:
  struct Callback {
    UINT message;
    WAVEHDR* header;
  };

  void DoneLocked(WAVEHDR* header) {
    header->dwFlags = (header->dwFlags | WHDR_DONE) & ~WHDR_INQUEUE;
    callbacks_.push_back({WOM_DONE, header});
    cv_.notify_one();
  }

  void RunDriver() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [this] { return !callbacks_.empty() || ending_; });
      if (callbacks_.empty()) return;
      Callback c = callbacks_.front();
      callbacks_.pop_front();
      lock.unlock();
      if (proc_) proc_(handle(), c.message, instance_, reinterpret_cast<DWORD_PTR>(c.header), 0);
      lock.lock();
    }
  }

  const uint32_t id_;
  const WAVEOUTPROC proc_;
  const DWORD_PTR instance_;
  std::mutex m_;
  std::condition_variable cv_;
  std::map<uint32_t, WAVEHDR*> queued_;  // by buffer number
  uint32_t nextBuffer_ = 1;
  std::deque<Callback> callbacks_;
  bool ending_ = false;
  std::thread driver_;
};

std::mutex g_devicesMutex;
std::map<uint32_t, std::shared_ptr<OpenDevice>>& Devices() {
  static auto* devices = new std::map<uint32_t, std::shared_ptr<OpenDevice>>();
  return *devices;
}

uint32_t IdOf(HWAVEOUT device) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(device)); }

std::shared_ptr<OpenDevice> Find(HWAVEOUT device) {
  std::lock_guard<std::mutex> g(g_devicesMutex);
  auto it = Devices().find(IdOf(device));
  return it == Devices().end() ? nullptr : it->second;
}

void ListenForPlayedBuffers() {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::link::OnEvent<wire::WaveDoneEvent>([](const wire::WaveDoneEvent& e) {
      std::shared_ptr<OpenDevice> device;
      {
        std::lock_guard<std::mutex> g(g_devicesMutex);
        auto it = Devices().find(e.device);
        if (it != Devices().end()) device = it->second;
      }
      if (device) device->Played(e.buffer);
    });
  });
}

bool ValidHeader(const WAVEHDR* header, UINT size) {
  return header && size >= sizeof(WAVEHDR) && header->lpData && header->dwBufferLength > 0;
}

}  // namespace

MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags) {
  if (!device || !format) return MMSYSERR_INVALPARAM;
  *device = nullptr;
  if (deviceId != WAVE_MAPPER && deviceId != 0) return MMSYSERR_BADDEVICEID;
  const DWORD kind = flags & 0x00070000u;
  if ((kind != CALLBACK_FUNCTION && kind != CALLBACK_NULL) || (kind == CALLBACK_FUNCTION && !callback))
    return MMSYSERR_INVALPARAM;
  if (format->cbSize > kMaxFormatExtra) return WAVERR_BADFORMAT;
  ListenForPlayedBuffers();
  const BYTE* extra = reinterpret_cast<const BYTE*>(format) + sizeof(WAVEFORMATEX);
  wire::WaveOpenRequest request{format->wFormatTag, format->nChannels, format->nSamplesPerSec, format->nBlockAlign,
                                format->wBitsPerSample, std::vector<uint8_t>(extra, extra + format->cbSize)};
  wire::WaveOpenAnswer opened;
  if (!platform::link::Call(request, &opened)) return MMSYSERR_NODRIVER;
  if (opened.error != MMSYSERR_NOERROR) return opened.error;
  auto proc = kind == CALLBACK_FUNCTION ? reinterpret_cast<WAVEOUTPROC>(callback) : nullptr;
  auto open = std::make_shared<OpenDevice>(opened.device, proc, instance);
  open->StartDriver();
  {
    std::lock_guard<std::mutex> g(g_devicesMutex);
    Devices()[opened.device] = open;
  }
  open->Announce(WOM_OPEN);
  *device = open->handle();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size) {
  if (!Find(device)) return MMSYSERR_INVALHANDLE;
  if (!ValidHeader(header, size)) return MMSYSERR_INVALPARAM;
  header->dwFlags = (header->dwFlags | WHDR_PREPARED) & ~(WHDR_DONE | WHDR_INQUEUE);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size) {
  std::shared_ptr<OpenDevice> open = Find(device);
  if (!open) return MMSYSERR_INVALHANDLE;
  if (!header || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if (open->IsQueued(header)) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT size) {
  std::shared_ptr<OpenDevice> open = Find(device);
  if (!open) return MMSYSERR_INVALHANDLE;
  if (!ValidHeader(header, size)) return MMSYSERR_INVALPARAM;
  if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (open->IsQueued(header)) return WAVERR_STILLPLAYING;
  uint32_t number = open->Queue(header);
  const auto* data = reinterpret_cast<const uint8_t*>(header->lpData);
  wire::WaveWriteRequest request{open->id(), number, std::vector<uint8_t>(data, data + header->dwBufferLength)};
  wire::WaveWriteAnswer written;
  MMRESULT result = platform::link::Call(request, &written) ? written.error : MMSYSERR_NODRIVER;
  if (result != MMSYSERR_NOERROR) open->Unqueue(number);
  return result;
}

MMRESULT waveOutReset(HWAVEOUT device) {
  std::shared_ptr<OpenDevice> open = Find(device);
  if (!open) return MMSYSERR_INVALHANDLE;
  platform::link::Ask(wire::WaveResetRequest{open->id()});
  // Also when the device is gone: nothing plays any more.
  open->ReturnAll();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device) {
  std::shared_ptr<OpenDevice> open = Find(device);
  if (!open) return MMSYSERR_INVALHANDLE;
  if (open->Playing()) return WAVERR_STILLPLAYING;
  wire::WaveCloseAnswer closed;
  if (platform::link::Call(wire::WaveCloseRequest{open->id()}, &closed) && closed.error != MMSYSERR_NOERROR)
    return closed.error;
  {
    std::lock_guard<std::mutex> g(g_devicesMutex);
    Devices().erase(open->id());
  }
  open->Announce(WOM_CLOSE);
  open->EndDriver();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(HWAVEOUT device, LPDWORD volume) {
  if (!volume) return MMSYSERR_INVALPARAM;
  if (device && !Find(device)) return MMSYSERR_INVALHANDLE;
  wire::WaveVolumeAnswer answer;
  if (!platform::link::Call(wire::WaveVolumeRequest{IdOf(device), false, 0}, &answer)) return MMSYSERR_NODRIVER;
  if (answer.error == MMSYSERR_NOERROR) *volume = answer.volume;
  return answer.error;
}

MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume) {
  if (device && !Find(device)) return MMSYSERR_INVALHANDLE;
  wire::WaveVolumeAnswer answer;
  if (!platform::link::Call(wire::WaveVolumeRequest{IdOf(device), true, volume}, &answer)) return MMSYSERR_NODRIVER;
  return answer.error;
}
