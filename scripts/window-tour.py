#!/usr/bin/env python3
"""A newcomer's first minutes in the phone's window, played under Xvfb with xdotool.

Starts a virtual display, a phone in a temporary folder with the system installed and its
window open, then: clicks OK on the two first-run notices, brings up the lock screen, slides
its knob to the end with the mouse, sees the home screen, and opens the key map with F1.
Each step is judged by the phone's registry, trace and screen, and a screenshot of the
window is kept (`--keep DIR` keeps them there). Exit 0 when every step held, 1 when one did
not, 77 when Xvfb or xdotool are missing.

    scripts/window-tour.py [--build DIR] [--keep DIR]
"""
import argparse
import ctypes
import ctypes.util
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

KELO = "\\Program Files\\Kelo\\kelo.exe"
HOME_BACKGROUND = (22, 30, 44)


DEVICE_OUTPUT = []


def fail(message):
    print("window-tour: FAILED: " + message)
    for path in DEVICE_OUTPUT:
        with open(path) as f:
            print("device output:\n" + f.read())
    sys.exit(1)


class Phone:
    def __init__(self, tool, root):
        self.tool, self.root = tool, root

    def ctl(self, *args, ok=True):
        run = subprocess.run([self.tool, "ctl", "--root", self.root, *args], capture_output=True, text=True)
        if ok and run.returncode != 0:
            fail("ctl %s: %s" % (" ".join(args), run.stderr.strip()))
        out = run.stdout.strip()
        return out[3:] if out.startswith("ok ") else out[2:].lstrip("\n") if out.startswith("ok") else out

    def pixel(self, x, y):
        text = self.ctl("pixel", str(x), str(y))
        return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def png_size(path):
    with open(path, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


def write_png(path, width, height, rgb):
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def window_shot(display, window, path):
    """The window as the viewer sees it (the key map is the window's, not the phone's screen)."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
    dpy = x11.XOpenDisplay(display.encode())
    root, x, y, w, h, border, depth = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int(), ctypes.c_uint(),
                                       ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint())
    x11.XGetGeometry(dpy, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y), ctypes.byref(w),
                     ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
    image = x11.XGetImage(dpy, window, 0, 0, w.value, h.value, 0xFFFFFFFF, 2).contents
    rgb = bytearray()
    for row in range(image.height):
        line = ctypes.string_at(ctypes.addressof(image.data.contents) + row * image.bytes_per_line,
                                image.width * 4)
        for col in range(image.width):
            b, g, r = line[col * 4], line[col * 4 + 1], line[col * 4 + 2]
            rgb += bytes((r, g, b))
    write_png(path, image.width, image.height, bytes(rgb))
    x11.XCloseDisplay(ctypes.c_void_p(dpy))
    return image.width, image.height, bytes(rgb)


def display_taken(number):
    """Whether an X server answers on the display, by its socket file or by its abstract
    socket (a server in another mount namespace leaves no file here but still answers)."""
    import socket
    if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number):
        return True
    probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        probe.connect("\0/tmp/.X11-unix/X%d" % number)
        return True
    except OSError:
        return False
    finally:
        probe.close()


def start_xvfb():
    """A virtual display of our own, on a number no other server holds."""
    first = 100 + os.getpid() % 800
    for number in list(range(first, 1000)) + list(range(100, first)):
        if display_taken(number):
            continue
        xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "800x900x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if xvfb.poll() is not None:
                break  # taken meanwhile: the next number
            if os.path.exists("/tmp/.X11-unix/X%d" % number):
                return xvfb, ":%d" % number
            time.sleep(0.05)
        if xvfb.poll() is None:
            xvfb.terminate()
            xvfb.wait()
    fail("no free display for Xvfb")


def wait(what, test, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        if test():
            return
        time.sleep(0.05)
    fail(what)


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True,
                          env=dict(os.environ, DISPLAY=display)).stdout.strip()


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.environ.get("KELO_BUILD_DIR", os.path.join(top, "build")))
    parser.add_argument("--keep", help="a folder for the screenshots")
    options = parser.parse_args()
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("window-tour: skipped: Xvfb and xdotool are needed (Debian packages xvfb, xdotool)")
        return 77
    tool = os.path.join(options.build, "bin", "kelo-device")
    work = tempfile.mkdtemp(prefix="kelo-window-tour-")
    shots = options.keep or os.path.join(work, "shots")
    os.makedirs(shots, exist_ok=True)
    root = os.path.join(work, "phone")
    xvfb, display = start_xvfb()
    device = None
    try:
        for step in (["create", "--root", root, "--profile", "qvga"], ["install", "--root", root]):
            subprocess.run([tool, *step], check=True)
        device_out = open(os.path.join(work, "device.out"), "w")
        DEVICE_OUTPUT.append(device_out.name)
        device = subprocess.Popen([tool, "start", "--root", root], env=dict(os.environ, DISPLAY=display),
                                  stdout=device_out, stderr=subprocess.STDOUT)
        phone = Phone(tool, root)
        wait("the phone came up", lambda: phone.ctl("status", ok=False).startswith("profile="))
        window = ""
        wait("the phone's window opened on " + display, lambda: bool(xdotool(display, "search", "--name", "Kelo phone")))
        window = xdotool(display, "search", "--name", "Kelo phone").split()[0]
        width, height = (int(v) for v in phone.ctl("screenshot", os.path.join(shots, "0-boot.png")).split("x"))

        # 1. The two first-run notices close by a click on their OK button.
        box_left = (width - width * 9 // 10) // 2
        for notice in (1, 2):
            wait("notice %d is shown" % notice,
                 lambda: "%d " % notice in phone.ctl("messageboxes") and " open " in phone.ctl("messageboxes"))
            phone.ctl("wait-frames", "1", "2000", ok=False)
            bottom = height - 1
            while bottom > 0 and phone.pixel(box_left + 1, bottom) != (255, 255, 255):
                bottom -= 1
            phone.ctl("screenshot", os.path.join(shots, "1-notice-%d.png" % notice))
            xdotool(display, "mousemove", "--window", window, str(width // 2), str(bottom - 6), "click", "1")
            wait("a click on OK closed notice %d" % notice,
                 lambda: "%d 0x" % notice in phone.ctl("messageboxes") and
                 "answered=1" in [l for l in phone.ctl("messageboxes").splitlines() if l.startswith("%d " % notice)][0])

        # 2. The lock screen, brought up by hand until power and waking are built.
        phone.ctl("wait-window", "Kelo", "10000")
        phone.ctl("run", KELO)
        phone.ctl("wait-window", "Kelo", "10000", "--foreground")
        phone.ctl("wait-event", "post", "0x8019", "--timeout", "10000")
        # The lock screen stands still once its fade-in is over.
        still = os.path.join(work, "still.png")
        previous = None
        for _ in range(100):
            phone.ctl("screenshot", still)
            with open(still, "rb") as f:
                picture = f.read()
            if picture == previous:
                break
            previous = picture
            time.sleep(0.2)
        shutil.copy(still, os.path.join(shots, "2-locked.png"))

        # 3. The mouse slides the knob to its end: the phone unlocks and the home screen shows.
        gfx = os.path.join(root, "fs", "Program Files", "Kelo", "gfx")
        knob_w, knob_h = png_size(os.path.join(gfx, "arrows.png"))
        _, track_h = png_size(os.path.join(gfx, "sliden.png"))
        unit = 1
        rest = width // 2 - 100 * unit
        end = rest + 152 * unit
        knob_y = height - 60 * unit + (60 * unit - track_h) // 2 + (track_h - knob_h) // 2
        y = knob_y + knob_h // 2
        x0, x1 = rest + knob_w // 4, end + 4 * unit + knob_w // 4
        xdotool(display, "mousemove", "--window", window, str(x0), str(y), "mousedown", "1")
        for step in range(1, 16):
            time.sleep(0.02)
            xdotool(display, "mousemove", "--window", window, str(x0 + (x1 - x0) * step // 15), str(y))
        xdotool(display, "mouseup", "1")
        phone.ctl("wait-window", "Kelo", "10000", "--hidden")
        wait("the home screen shows", lambda: all(abs(a - b) <= 8 for a, b in zip(
            phone.pixel(2, height - 2), HOME_BACKGROUND)))
        phone.ctl("screenshot", os.path.join(shots, "3-home.png"))

        # 4. F1 lays the key map over the window.
        xdotool(display, "windowfocus", "--sync", window)
        xdotool(display, "key", "--window", window, "F1")
        end_time = time.time() + 20
        while True:
            w, h, rgb = window_shot(display, int(window), os.path.join(shots, "4-keymap.png"))
            bright = sum(1 for i in range(0, len(rgb), 3) if rgb[i] > 200 and rgb[i + 1] > 200 and rgb[i + 2] > 200)
            dim = rgb[((h - 2) * w + 2) * 3:((h - 2) * w + 2) * 3 + 3]
            if bright >= 200 and max(dim) <= HOME_BACKGROUND[2] // 2 + 8:
                break
            if time.time() > end_time:
                fail("F1 showed no key map over the dimmed screen (%d bright pixels, corner %s)" % (bright, list(dim)))
            time.sleep(0.2)
        xdotool(display, "key", "--window", window, "F1")
        print("window-tour: every step held; " +
              ("screenshots in " + shots if options.keep else "--keep DIR keeps the screenshots"))
        return 0
    finally:
        if device:
            subprocess.run([tool, "ctl", "--root", root, "shutdown"], capture_output=True)
            try:
                device.wait(10)
            except subprocess.TimeoutExpired:
                device.kill()
        xvfb.terminate()
        xvfb.wait()
        if not options.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
