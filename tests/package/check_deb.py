#!/usr/bin/env python3
"""The Debian package of the build: cpack -G DEB into a fresh folder, its
control fields (dependencies found by dpkg-shlibdeps), the files it holds,
and lintian, which must report no error.

usage: check_deb.py BUILD_DIR
"""
import glob
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def run(args):
    result = subprocess.run(args, capture_output=True, text=True)
    print(f"$ {' '.join(args)}  -> {result.returncode}")
    for stream in (result.stdout, result.stderr):
        if stream.strip():
            print(stream.rstrip())
    return result


def main():
    build = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="orve-deb-") as out:
        made = run(["cpack", "-G", "DEB", "-B", out, "--config", f"{build}/CPackConfig.cmake"])
        debs = glob.glob(f"{out}/orve_*.deb")
        check(made.returncode == 0 and len(debs) == 1, "cpack makes one orve_*.deb")
        if failures:
            return 1
        deb = debs[0]
        fields = run(["dpkg-deb", "--field", deb, "Package", "Section", "Depends"]).stdout
        check("Package: orve" in fields, "the package is named orve")
        check("Section: sound" in fields, "its section is sound")
        # From the shared libraries the programs link, not a hand-kept list.
        for library in ("libqt6widgets6", "libqt6dbus6", "libportaudio2", "libtag1v5", "libavutil"):
            check(library in fields, f"Depends names {library}")
        contents = run(["dpkg-deb", "--contents", deb]).stdout
        for path in ("./usr/bin/orve", "./usr/bin/orve-aacenc", "./usr/share/applications/orve.desktop",
                     "./usr/share/man/man1/orve.1.gz", "./usr/share/doc/orve/copyright",
                     "./usr/share/orve/themes/blue.thd"):
            check(f" {path}\n" in contents or contents.endswith(f" {path}"), f"the package holds {path}")
        # --fail-on error is lintian's default, said here so it stays so.
        check(run(["lintian", "--fail-on", "error", "--display-info", deb]).returncode == 0,
              "lintian reports no error")
    print("ok" if not failures else f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
