#!/usr/bin/env python3
"""Pictures of the phone's screens, made from the running system.

Boots a headless phone per profile in a temporary folder, with the system installed, drives
it with `kelo-device ctl` through the screens the system draws today and keeps a PNG of
each, plus a contact sheet of them all:

    first-run-licence-wvga.png, first-run-disclaimer-wvga.png   the watcher's two notices
    lock-wvga.png, lock-qvga.png, lock-vga.png, lock-wvga-landscape.png   the lock screen
    pad-wvga.png, pad-qvga.png, pad-wvga-landscape.png                  the PIN pad
    dialer-wvga.png, dialer-qvga.png, dialer-wvga-landscape.png         the emergency dialer
    home-wvga.png                                               the home screen after an unlock
    settings-wvga.png                                           the settings program's main list
    chooser-wvga.png                                            the chooser's sound list and menu
    chooser-grid-qvga.png                                       the chooser's thumbnail grid
    chooser-zoom-vga.png                                        the chooser's zoom view with its bars
    contact-sheet.png                                           all of them, in rows

    scripts/gallery.py [--build DIR] [--out DIR]    refresh the pictures (docs/screens/)
    scripts/gallery.py --check [--build DIR]        make them in a temporary folder and judge them

A screen that is missing (a step that never came), blank (one colour all over) or not what
its kind shows (SHOWS below: the lock screen over the home screen, a notice's white box, the
home screen's clock) fails the run (exit 1). `--check` also fails when a screen has no
committed picture in docs/screens/ of the same size, or the README does not link it; a
committed picture that shows an older look is noted. A screen added to the system is added
to SCREENS (and its steps to pictures_of), its picture committed by running the script.

Needs Python's PIL (Debian package python3-pil; scripts/setup.sh installs it).
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

try:
    from PIL import Image, ImageChops
except ImportError:
    # A Python of its own earlier in PATH may lack the system's PIL: the system's Python then.
    SYSTEM_PYTHON = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.access(SYSTEM_PYTHON, os.X_OK):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])
    print("gallery: FAILED: Python's PIL is needed (Debian package python3-pil; scripts/setup.sh installs it)")
    sys.exit(1)

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KELO = "\\Program Files\\Kelo\\kelo.exe"
SETTINGS = "\\Program Files\\Kelo\\KeloSettings.exe"
CHOOSER = "\\Program Files\\Kelo\\keloc.exe"
KELO_KEY = "HKCU\\Software\\Dovra\\Kelo"
HOME_BACKGROUND = (22, 30, 44)
# The wall clock every phone shows, so the pictures stay the same from run to run.
LOCAL_TIME = "2026-12-24T18:30"
PROFILES = ("wvga", "qvga", "vga", "wvga-landscape")
# The screens in the order of the contact sheet: file name, profile, title.
SCREENS = [
    ("lock-wvga", "wvga", "Lock screen (wvga 480x800)"),
    ("lock-qvga", "qvga", "Lock screen (qvga 240x320)"),
    ("lock-vga", "vga", "Lock screen (vga 480x640)"),
    ("lock-wvga-landscape", "wvga-landscape", "Lock screen (wvga, landscape)"),
    ("pad-wvga", "wvga", "PIN pad (wvga)"),
    ("pad-qvga", "qvga", "PIN pad (qvga)"),
    ("pad-wvga-landscape", "wvga-landscape", "PIN pad (wvga, landscape)"),
    ("dialer-wvga", "wvga", "Emergency dialer (wvga)"),
    ("dialer-qvga", "qvga", "Emergency dialer (qvga)"),
    ("dialer-wvga-landscape", "wvga-landscape", "Emergency dialer (wvga, landscape)"),
    ("first-run-licence-wvga", "wvga", "First run: the licence notice"),
    ("first-run-disclaimer-wvga", "wvga", "First run: the disclaimer"),
    ("home-wvga", "wvga", "Home screen after an unlock"),
    ("settings-wvga", "wvga", "Settings: the main list"),
    ("chooser-wvga", "wvga", "Chooser: a sound's menu"),
    ("chooser-grid-qvga", "qvga", "Chooser: a folder's thumbnails (qvga)"),
    ("chooser-zoom-vga", "vga", "Chooser: a picture zoomed in (vga)"),
]
SHEET_NAME = "contact-sheet"
THUMB_HEIGHT = 280
SHEET_WIDTH = 1200


class Failed(Exception):
    pass


class Phone:
    """One headless phone in its own folder."""

    def __init__(self, tool, root, profile):
        self.tool, self.root, self.profile = tool, root, profile
        self.device = None
        self.out = None

    def run(self, *args):
        step = subprocess.run([self.tool, *args], capture_output=True, text=True)
        if step.returncode != 0:
            raise Failed("%s: kelo-device %s: %s" % (self.profile, " ".join(args),
                                                     (step.stderr or step.stdout).strip()))

    def ctl(self, *args, ok=True):
        step = subprocess.run([self.tool, "ctl", "--root", self.root, *args], capture_output=True, text=True)
        out = step.stdout.strip()
        if ok and step.returncode != 0:
            raise Failed("%s: ctl %s: %s" % (self.profile, " ".join(args), (out or step.stderr).strip()))
        return re.sub(r"^ok ?", "", out)

    def boot(self):
        """A new phone folder whose message boxes wait for an answer, started headless with
        its clock set before its start-up programs run (as a phone that boots at that time)."""
        self.run("create", "--root", self.root, "--profile", self.profile)
        profile_file = os.path.join(self.root, "profile")
        with open(profile_file) as f:
            text = f.read()
        startup = re.search(r"(?m)^startup = (.*)$", text).group(1).split(";")
        text = re.sub(r"(?m)^messagebox-policy = .*$", "messagebox-policy = hold", text)
        with open(profile_file, "w") as f:
            f.write(re.sub(r"(?m)^startup = .*$", "startup = ", text))
        self.run("install", "--root", self.root)
        self.out = open(self.root + ".out", "w")
        self.device = subprocess.Popen([self.tool, "start", "--root", self.root, "--headless"],
                                       stdout=self.out, stderr=subprocess.STDOUT)
        wait(self.profile + ": the phone came up", lambda: self.ctl("status", ok=False).startswith("profile="))
        self.ctl("time", "set-local", LOCAL_TIME)
        self.ctl("wait-event", "home", "painted " + LOCAL_TIME[-5:], "--timeout", "10000")
        for program in filter(None, (item.strip() for item in startup)):
            self.ctl("run", program)

    def shut_down(self):
        if self.device:
            subprocess.run([self.tool, "ctl", "--root", self.root, "shutdown"], capture_output=True)
            try:
                self.device.wait(10)
            except subprocess.TimeoutExpired:
                self.device.kill()
                self.device.wait()
            self.device = None
            self.out.close()

    def pixel(self, x, y):
        text = self.ctl("pixel", str(x), str(y))
        return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))

    def size(self):
        shot = self.root + ".size.png"
        return tuple(int(v) for v in self.ctl("screenshot", shot).split("x"))

    def still_screenshot(self, path):
        """The screen once it stands still: two screenshots a frame apart alike."""
        previous = None
        end = time.time() + 20
        while time.time() < end:
            self.ctl("screenshot", path)
            with open(path, "rb") as f:
                picture = f.read()
            if picture == previous:
                return
            previous = picture
            self.ctl("wait-frames", "1", "200", ok=False)
        raise Failed(self.profile + ": the screen did not stand still for " + os.path.basename(path))

    def open_notice(self, number):
        def shown():
            return any(line.startswith("%d " % number) and " open " in line
                       for line in self.ctl("messageboxes").splitlines())
        wait("%s: notice %d is shown" % (self.profile, number), shown)


def wait(what, test, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        if test():
            return
        time.sleep(0.05)
    raise Failed(what)


def png_size(path):
    with Image.open(path) as image:
        return image.size


def slide_to_unlock(phone):
    """Drags the slider's knob from its rest to the end of its track, where the screen
    layout puts them (in units of 1 pixel at 96 dpi, 2 at 192 dpi)."""
    width, height = phone.size()
    gfx = os.path.join(phone.root, "fs", "Program Files", "Kelo", "gfx")
    knob_w, knob_h = png_size(os.path.join(gfx, "arrows.png"))
    _, track_h = png_size(os.path.join(gfx, "sliden.png"))
    unit = 1 if min(width, height) < 480 else 2
    rest = width // 2 - 100 * unit
    end = rest + 152 * unit
    y = height - 60 * unit + (60 * unit - track_h) // 2 + (track_h - knob_h) // 2 + knob_h // 2
    phone.ctl("drag", str(rest + knob_w // 4), str(y), str(end + 4 * unit + knob_w // 4), str(y), "300")


def pictures_of(phone, shots):
    """Drives one phone through the screens of its profile; the files made, by name."""
    made = {}
    names = {name for name, profile, _ in SCREENS if profile == phone.profile}

    def keep(name):
        path = os.path.join(shots, name + ".png")
        phone.still_screenshot(path)
        made[name] = path

    phone.boot()
    # The watcher's first run: its two notices, one after the other.
    for number, name in ((1, "first-run-licence-"), (2, "first-run-disclaimer-")):
        phone.open_notice(number)
        if name + phone.profile in names:
            keep(name + phone.profile)
        phone.ctl("answer", str(number), "ok")
    # The watcher keeps the lock screen hidden until the phone is to be locked; it is
    # brought up by hand.
    phone.ctl("wait-window", "Kelo", "10000")
    phone.ctl("run", KELO)
    phone.ctl("wait-window", "Kelo", "10000", "--foreground")
    phone.ctl("wait-event", "post", "0x8019", "--timeout", "10000")  # the lock is taken
    keep("lock-" + phone.profile)
    unlocked = False
    if "pad-" + phone.profile in names:
        # A PIN is due (the digits of an earlier installation; the lock long ago): the slide
        # opens the pad, TALK its emergency dialer, where 112 is typed; END goes back to the
        # pad and the PIN unlocks.
        phone.ctl("reg", "set", KELO_KEY, "PasswordLock", "binary", "01")
        phone.ctl("reg", "set", KELO_KEY, "SavedPassword", "binary", "31323334")
        phone.ctl("reg", "set", KELO_KEY, "LastLockTime", "binary", "0100000000000000")
        slide_to_unlock(phone)
        keep("pad-" + phone.profile)
        phone.ctl("key", "f3")
        for digit in "112":
            phone.ctl("key", digit)
        keep("dialer-" + phone.profile)
        phone.ctl("key", "f4")
        for digit in "1234":
            phone.ctl("key", digit)
        phone.ctl("wait-window", "Kelo", "10000", "--hidden")
        unlocked = True
    if "home-" + phone.profile in names:
        if not unlocked:
            slide_to_unlock(phone)
            phone.ctl("wait-window", "Kelo", "10000", "--hidden")
        width, height = phone.size()
        wait(phone.profile + ": the home screen shows", lambda: all(
            abs(a - b) <= 8 for a, b in zip(phone.pixel(2, height - 2), HOME_BACKGROUND)))
        keep("home-" + phone.profile)
    if "settings-" + phone.profile in names:
        phone.ctl("run", SETTINGS)
        phone.ctl("wait-window", "KeloSettings", "10000", "--foreground")
        phone.ctl("wait-frames", "20", "10000")  # the slide-in's sixteen, then the tick's
        keep("settings-" + phone.profile)
    if "chooser-" + phone.profile in names:
        # Two of the phone's own sounds in the install folder; the chooser lists them and a
        # tap on the first opens its menu.
        for sound in ("Ring1.wav", "Notify.wav"):
            copy = os.path.join(phone.root, sound)
            phone.ctl("pull", "\\Windows\\" + sound, copy)
            phone.ctl("push", copy, "\\Program Files\\Kelo\\" + sound)
        phone.ctl("run", CHOOSER, "\\Program Files\\Kelo\\*.wav")
        phone.ctl("wait-window", "KeloC", "10000", "--foreground")
        phone.ctl("wait-frames", "10", "10000")  # the slide-in's five, then the tick's
        width, _ = phone.size()
        row = 124 if width >= 480 else 62  # the first file row's middle
        phone.ctl("press", "100", str(row))
        time.sleep(0.2)
        phone.ctl("release", "100", str(row))
        phone.ctl("wait-frames", "10", "10000")  # the menu rises
        keep("chooser-" + phone.profile)
    if "chooser-grid-" + phone.profile in names:
        # Twelve pictures of the four kinds in My Pictures; the chooser opens on the folder and
        # its worker fills the grid.
        folder = os.path.join(phone.root, "fs", "My Documents", "My Pictures")
        os.makedirs(folder, exist_ok=True)
        for k in range(12):
            picture = Image.new("RGB", (160, 120))
            picture.putdata([((x * 255 // 159 + 60 * k) % 256, y * 2, (k * 40 + x) % 256)
                             for y in range(120) for x in range(160)])
            kind = ("png", "jpeg", "gif", "bmp")[k % 4]
            picture.save(os.path.join(folder, "pic%02d.%s" % (k + 1, "jpg" if kind == "jpeg" else kind)), kind)
        phone.ctl("reg", "set", KELO_KEY, "DebugOn", "binary", "01")
        phone.ctl("run", CHOOSER, "\\My Documents\\My Pictures")
        phone.ctl("wait-window", "KeloC", "10000", "--foreground")
        log = os.path.join(phone.root, "fs", "Program Files", "Kelo", "keloc.log")
        wait(phone.profile + ": the grid's twelve thumbnails", lambda: os.path.exists(log) and open(
            log, "rb").read().decode("utf-16-le", "replace").count("\\My Pictures\\pic") >= 12)
        phone.ctl("wait-frames", "10", "10000")  # the slide-in's five, then the tick's
        keep("chooser-grid-" + phone.profile)
    if "chooser-zoom-" + phone.profile in names:
        # One picture in My Pictures: its thumbnail opens the viewer, a held tap shows the bars
        # and the bar's zoom-in button zooms in three steps.
        width, height = phone.size()
        folder = os.path.join(phone.root, "fs", "My Documents", "My Pictures")
        os.makedirs(folder, exist_ok=True)
        picture = Image.new("RGB", (width, height))
        picture.putdata([(x * 255 // (width - 1), y * 255 // (height - 1), 128)
                         for y in range(height) for x in range(width)])
        picture.save(os.path.join(folder, "place.png"), "png")
        phone.ctl("reg", "set", KELO_KEY, "DebugOn", "binary", "01")
        phone.ctl("run", CHOOSER, "\\My Documents\\My Pictures\\place.png")
        phone.ctl("wait-window", "KeloC", "10000", "--foreground")
        log = os.path.join(phone.root, "fs", "Program Files", "Kelo", "keloc.log")
        wait(phone.profile + ": the grid's thumbnail", lambda: os.path.exists(log) and open(
            log, "rb").read().decode("utf-16-le", "replace").count("\\My Pictures\\place.png(") >= 1)
        phone.ctl("wait-frames", "10", "10000")
        for x, y, held in ((60, 160, 0.3), (width // 2, height // 2, 0.3)) + ((width - 15, height - 8, 0.1),) * 3:
            phone.ctl("press", str(x), str(y))
            time.sleep(held)
            phone.ctl("release", str(x), str(y))
            phone.ctl("wait-frames", "12", "10000")  # the slide into the viewer, or the step
        wait(phone.profile + ": the zoom view", lambda: "Start Zoom" in open(
            log, "rb").read().decode("utf-16-le", "replace"))
        phone.ctl("wait-frames", "6", "10000")  # the bars faded in
        keep("chooser-zoom-" + phone.profile)
    return made


def blank(path):
    """Why the picture is blank, or None: one colour over nearly all of it."""
    image = Image.open(path).convert("RGB")
    colours = image.getcolors(maxcolors=1 << 24)
    common = max(count for count, _ in colours)
    if common > image.width * image.height * 98 // 100:
        return "one colour covers %d%% of it" % (100 * common // (image.width * image.height))
    return None


def share_where(image, test):
    """The share of the picture's pixels whose every channel passes the test."""
    masks = [channel.point(lambda v, c=c: 255 if test(c, v) else 0) for c, channel in enumerate(image.split())]
    mask = ImageChops.multiply(ImageChops.multiply(masks[0], masks[1]), masks[2])
    return mask.histogram()[255] / (image.width * image.height)


def shares(path):
    """The shares of the picture in the home screen's colour and in white."""
    image = Image.open(path).convert("RGB")
    return (share_where(image, lambda c, v: abs(v - HOME_BACKGROUND[c]) <= 8),
            share_where(image, lambda c, v: v > 230))


# What each kind of screen shows, by the start of its name (the first that fits; a longer start
# comes before a shorter one): a test on the shares of the home
# screen's colour and of white, and what fails when it does not hold.
SHOWS = [
    ("lock-", lambda home, white: home < 0.5, "the lock screen does not cover the home screen"),
    ("pad-", lambda home, white: home < 0.5 and white > 0.01, "no PIN pad with its digits over the lock screen"),
    ("dialer-", lambda home, white: home < 0.5 and white > 0.01, "no emergency dialer with its digits"),
    ("first-run-", lambda home, white: white > 0.05, "no notice box over the screen"),
    ("home-", lambda home, white: home > 0.6 and white > 0.005, "no home screen with its clock"),
    ("settings-", lambda home, white: home < 0.05 and white > 0.3, "no settings list over the home screen"),
    ("chooser-grid-", lambda home, white: home < 0.3 and white < 0.3, "no grid of thumbnails over the home screen"),
    ("chooser-zoom-", lambda home, white: home < 0.05 and white < 0.3, "no zoomed picture over the home screen"),
    ("chooser-", lambda home, white: home < 0.05 and white > 0.3, "no chooser list over the home screen"),
]


def not_shown(name, path):
    """Why the picture does not show its screen, or None."""
    home, white = shares(path)
    for start, holds, fault in SHOWS:
        if name.startswith(start):  # the first kind that names it
            if holds(home, white):
                return None
            return "%s (%.0f%% home screen colour, %.1f%% white)" % (fault, 100 * home, 100 * white)
    return None


def small_png(source, target):
    """The screenshot in at most 256 colours, as small as PNG makes it."""
    image = Image.open(source).convert("RGB")
    colours = image.getcolors(maxcolors=256)
    if colours is None:
        image = image.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    else:
        image = image.quantize(colors=len(colours), method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    image.save(target, optimize=True)


def contact_sheet(files, target):
    """The screens scaled to one height, in rows as wide as SHEET_WIDTH allows, on the home
    screen's colour."""
    gap = 12
    rows, row, row_width = [], [], gap
    for path in files:
        image = Image.open(path).convert("RGB")
        thumb = image.resize((image.width * THUMB_HEIGHT // image.height, THUMB_HEIGHT), Image.Resampling.BOX)
        if row and row_width + thumb.width + gap > SHEET_WIDTH:
            rows.append(row)
            row, row_width = [], gap
        row.append(thumb)
        row_width += thumb.width + gap
    rows.append(row)
    width = max(sum(t.width + gap for t in r) + gap for r in rows)
    sheet = Image.new("RGB", (width, len(rows) * (THUMB_HEIGHT + gap) + gap), HOME_BACKGROUND)
    for number, r in enumerate(rows):
        x = gap
        for thumb in r:
            sheet.paste(thumb, (x, gap + number * (THUMB_HEIGHT + gap)))
            x += thumb.width + gap
    sheet.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(target, optimize=True)


def differs(path, committed):
    """Whether two pictures of one size show the screen otherwise (more than the odd pixel)."""
    now, then = Image.open(path).convert("RGB"), Image.open(committed).convert("RGB")
    box = ImageChops.difference(now, then).convert("L").point(lambda v: 255 if v > 24 else 0).getbbox()
    return box is not None


def check_committed(made, screens_dir, readme):
    """The faults of the committed pictures and the README against the pictures made now (by
    name); a committed picture that only shows an older look is noted, not a fault."""
    faults = []
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    for name, path in made.items():
        committed = os.path.join(screens_dir, name + ".png")
        if not os.path.exists(committed):
            faults.append("%s has no committed picture (run scripts/gallery.py)" % committed)
            continue
        now, then = Image.open(path).size, Image.open(committed).size
        if now != then:
            faults.append("%s is %dx%d, the screen now %dx%d (run scripts/gallery.py)" % (committed, *then, *now))
        elif differs(path, committed):
            print("gallery: note: %s shows an older look (refresh with scripts/gallery.py)" % committed)
        if "docs/screens/%s.png" % name not in text:
            faults.append("README.md does not link docs/screens/%s.png" % name)
    return faults


def main():
    parser = argparse.ArgumentParser(description="Pictures of the phone's screens, made from the running system.")
    parser.add_argument("--build", default=os.environ.get("KELO_BUILD_DIR", os.path.join(TOP, "build")))
    parser.add_argument("--out", default=os.path.join(TOP, "docs", "screens"))
    parser.add_argument("--check", action="store_true",
                        help="make the pictures in a temporary folder and judge them and the committed ones")
    options = parser.parse_args()
    tool = os.path.join(options.build, "bin", "kelo-device")
    if not os.access(tool, os.X_OK):
        print("gallery: FAILED: no %s (build first: scripts/build.sh)" % tool)
        return 1
    started = time.time()
    work = tempfile.mkdtemp(prefix="kelo-gallery-")
    shots = os.path.join(work, "shots")
    os.makedirs(shots)
    phones = [Phone(tool, os.path.join(work, profile), profile) for profile in PROFILES]
    made, faults = {}, []
    try:
        with concurrent.futures.ThreadPoolExecutor(len(phones)) as pool:
            for phone, result in zip(phones, [pool.submit(pictures_of, phone, shots) for phone in phones]):
                try:
                    made.update(result.result())
                except Failed as fault:
                    faults.append(str(fault))
                    device_output = ""
                    if os.path.exists(phone.root + ".out"):
                        with open(phone.root + ".out") as f:
                            device_output = f.read().strip()
                    if device_output:
                        faults.append(phone.profile + ": device output:\n" + device_output)
                finally:
                    phone.shut_down()
        for name, _, _ in SCREENS:
            if name not in made:
                faults.append(name + ": missing")
            elif blank(made[name]):
                faults.append("%s: blank (%s)" % (name, blank(made[name])))
            elif not_shown(name, made[name]):
                faults.append("%s: %s" % (name, not_shown(name, made[name])))
        if not faults:
            # The pictures to commit, by name: each screen and the sheet of them all.
            pictures = {name: os.path.join(work, name + ".png") for name, _, _ in SCREENS}
            for name, _, _ in SCREENS:
                small_png(made[name], pictures[name])
            pictures[SHEET_NAME] = os.path.join(work, SHEET_NAME + ".png")
            contact_sheet([made[name] for name, _, _ in SCREENS], pictures[SHEET_NAME])
            if options.check:
                faults += check_committed(pictures, options.out, os.path.join(TOP, "README.md"))
            else:
                os.makedirs(options.out, exist_ok=True)
                for path in pictures.values():
                    shutil.copy(path, options.out)
        if faults:
            print("gallery: FAILED:\n  " + "\n  ".join(faults))
            return 1
        where = "checked against " + os.path.relpath(options.out) if options.check else "written to " + options.out
        print("gallery: %d screens on %d profiles %s in %.1f s" % (len(SCREENS), len(PROFILES), where,
                                                                    time.time() - started))
        return 0
    finally:
        for phone in phones:
            phone.shut_down()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
