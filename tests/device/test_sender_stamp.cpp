// The stamp on a delivered message comes from who the connection is, not from what its hello
// declares: a program the device started (here: adopted, as the tests' host runs one) is
// stamped with the file it was started from; a process the device did not start gets its
// process and no file, whatever file it declares, and the trace and the process list mark it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/core.h"
#include "device/folder_setup.h"
#include "device/process_table.h"
#include "tests/support/temp_folder.h"

namespace {

const std::u16string kKelo = u"\\Program Files\\Kelo\\kelo.exe";
const std::u16string kWatcher = u"\\Program Files\\Kelo\\Pexo2.exe";

// A connection to the core, as the socket server makes it for a process of `peerPid`.
struct Connection {
  device::DeviceCore* core = nullptr;
  device::Session* session = nullptr;
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> frames;
  uint32_t nextSeq = 1;
  bool helloTaken = false;

  template <typename Request>
  typename Request::Answer Call(const Request& request) {
    uint32_t seq = nextSeq++;
    wire::FrameHeader h{0, Request::kOp, 0, seq};
    std::vector<uint8_t> payload = wire::Encode(request);
    h.length = static_cast<uint32_t>(payload.size());
    typename Request::Answer answer{};
    if (!core->HandleFrame(*session, h, payload)) return answer;
    for (const auto& [op, data] : frames)
      if (op == wire::kReplyOp) wire::Decode(data, &answer);
    frames.clear();
    return answer;
  }
  // The senders of the posts delivered to this connection's windows.
  std::vector<wire::MessageSenderFields> Delivered() {
    std::vector<wire::MessageSenderFields> out;
    for (const auto& [op, data] : frames) {
      wire::DeliverPostEvent e;
      if (op == wire::DeliverPostEvent::kOp && wire::Decode(data, &e)) out.push_back(e.sender);
    }
    frames.clear();
    return out;
  }
};

class SenderStamp : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing_support::MakeTempFolder("stamp");
    std::string error;
    ASSERT_TRUE(device::CreateDeviceFolder(root_, "wvga", &error)) << error;
    core_ = std::make_unique<device::DeviceCore>(device::DeviceFolder{root_}, true);
    ASSERT_TRUE(core_->ok()) << core_->error();
  }
  void TearDown() override {
    connections_.clear();
    core_.reset();
    testing_support::RemoveFolder(root_);
  }
  // Connects as process `peerPid` and says hello declaring `image` (and `declaredPid`, by
  // default its own).
  Connection* Connect(int32_t peerPid, const std::u16string& image, int32_t declaredPid = 0) {
    auto c = std::make_unique<Connection>();
    Connection* raw = c.get();
    c->core = core_.get();
    c->session = core_->AddSession(
        [raw](uint16_t op, uint32_t, const std::vector<uint8_t>& payload) { raw->frames.push_back({op, payload}); },
        peerPid);
    uint32_t declared = static_cast<uint32_t>(declaredPid ? declaredPid : peerPid);
    wire::HelloAnswer hello = c->Call(wire::HelloRequest{declared, image, u""});
    c->helloTaken = hello.processId != 0;
    connections_.push_back(std::move(c));
    return raw;
  }
  std::string Ctl(const std::vector<std::string>& args) { return core_->RunCommandNow(args).text; }

  std::string root_;
  std::unique_ptr<device::DeviceCore> core_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

TEST_F(SenderStamp, OnlyAStartedProgramIsStampedWithItsFile) {
  core_->processes().Adopt(4001, kKelo);
  core_->processes().Adopt(4002, kWatcher);
  Connection* kelo = Connect(4001, kKelo);
  Connection* watcher = Connect(4002, kWatcher);
  Connection* outside = Connect(4999, kWatcher);  // connected on its own, declaring the watcher
  Connection* second = Connect(4001, u"\\Windows\\other.exe");  // the host's other connection
  for (Connection* c : {kelo, watcher, outside, second}) ASSERT_TRUE(c->helloTaken);
  uint32_t window = kelo->Call(wire::CreateWindowRequest{u"Kelo", u"Kelo"}).hwnd;
  ASSERT_NE(window, 0u);

  for (Connection* c : {watcher, outside, second})
    EXPECT_TRUE(c->Call(wire::PostRequest{{window, 0x8018, 0, 0}}).ok);
  std::vector<wire::MessageSenderFields> got = kelo->Delivered();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].process, watcher->session->processId);
  EXPECT_EQ(got[0].image, kWatcher);
  for (size_t i : {1u, 2u}) {
    EXPECT_NE(got[i].process, 0u) << i;
    EXPECT_EQ(got[i].image, u"") << i;
  }
  EXPECT_EQ(got[1].process, outside->session->processId);

  std::string trace = Ctl({"trace", "dump", "--kind", "post"});
  EXPECT_NE(trace.find("post Pexo2.exe Kelo"), std::string::npos) << trace;
  EXPECT_NE(trace.find("post outside:Pexo2.exe Kelo"), std::string::npos) << trace;
  std::string processes = Ctl({"proc", "list"});
  EXPECT_NE(processes.find(std::to_string(outside->session->processId) + " \\Program Files\\Kelo\\Pexo2.exe \"\" outside"),
            std::string::npos)
      << processes;
  EXPECT_NE(Ctl({"trace", "dump", "--kind", "outside"}).find("declares \"\\Program Files\\Kelo\\Pexo2.exe\""),
            std::string::npos);
}

TEST_F(SenderStamp, AHelloThatDisagreesWithTheStartedProcessIsRefused) {
  core_->processes().Adopt(4001, kKelo);
  // The process the device runs as Kelo declares another process.
  Connection* liar = Connect(4001, kKelo, 4002);
  EXPECT_FALSE(liar->helloTaken);
  EXPECT_EQ(liar->session->processId, 0u);
  std::string refused = Ctl({"trace", "dump", "--kind", "refused"});
  EXPECT_NE(refused.find("hello declares \"\\Program Files\\Kelo\\kelo.exe\" pid=4002"), std::string::npos)
      << refused;
  // The same process telling the truth is taken as Kelo.
  Connection* kelo = Connect(4001, kKelo);
  EXPECT_TRUE(kelo->helloTaken);
  uint32_t window = kelo->Call(wire::CreateWindowRequest{u"Kelo", u"Kelo"}).hwnd;
  ASSERT_NE(window, 0u);
  Connection* outside = Connect(4999, kKelo);
  EXPECT_TRUE(outside->Call(wire::PostRequest{{window, 0x10, 0, 0}}).ok);
  std::vector<wire::MessageSenderFields> got = kelo->Delivered();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].image, u"");
}

TEST_F(SenderStamp, TheDeviceItselfIsStampedWithNothing) {
  core_->processes().Adopt(4001, kKelo);
  Connection* kelo = Connect(4001, kKelo);
  ASSERT_NE(kelo->Call(wire::CreateWindowRequest{u"Kelo", u"Kelo"}).hwnd, 0u);
  ASSERT_TRUE(core_->RunCommandNow({"post", "Kelo", "0x10", "0", "0"}).ok);
  std::vector<wire::MessageSenderFields> got = kelo->Delivered();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].process, 0u);
  EXPECT_EQ(got[0].image, u"");
}

}  // namespace
