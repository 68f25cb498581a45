#!/usr/bin/env python3
"""Times the converters on prose-shaped Korean text against the floor for
moving the same bytes through a process at all, in one run.

    tools/bench_convert.py [--mb N] [--runs N] [--text prose|table] [--only P,...] BUILD [OLDER-BUILD]

The floor is `dd bs=64k` of the larger of a converter's input and output: it
reads and writes through user space and does no work per byte. cp (which
copies inside the kernel) and glibc's iconv on the same text run beside it
for reference. Every round runs each command once, in turn, the converter and
dd taking turns at going first; the figures are the best of the rounds, and
the ratios are taken round by round. Processor time (user + system) is
given too, since wall time moves with the machine's load. Beside them,
the loops alone (bench_loops: the input in memory, converted in the programs'
pieces) at each vector level the machine has, in nanoseconds a byte of input.

The prose text: words of one to five syllables drawn from the 2350 KS C 5601
syllables with the skew of real text (the k-th commonest about 1/k as often),
a space between words, now and then a comma or full stop, lines of 30 to 70
characters ending in CR LF. --text table is the older input: the 2350
syllables in order with a little ASCII between them.
"""
import argparse
import os
import random
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAMS = ["unijo", "jouni", "jojamo", "wanjo", "jowan", "uniutf", "utfuni"]


def syllables():
    with open(os.path.join(ROOT, "convert", "ksc5601_syllables.txt"), encoding="utf-8") as f:
        return [c for c in f.read() if "\uac00" <= c <= "\ud7a3"]


def prose_block(size, seed=1446):
    rng = random.Random(seed)
    table = syllables()
    rng.shuffle(table)  # which syllables are common is arbitrary; how common is not
    weights = [1.0 / (k + 1) for k in range(len(table))]
    cum = []
    total = 0.0
    for w in weights:
        total += w
        cum.append(total)
    out, line, length = [], [], 0
    want = rng.randint(30, 70)
    while length < size:
        word = "".join(rng.choices(table, cum_weights=cum, k=rng.randint(1, 5)))
        r = rng.random()
        if r < 0.08:
            word += "."
        elif r < 0.14:
            word += ","
        line.append(word)
        if sum(len(w) + 1 for w in line) >= want:
            text = " ".join(line) + "\r\n"
            out.append(text)
            length += len(text.encode("utf-8"))
            line, want = [], rng.randint(30, 70)
    return "".join(out)


def table_block():
    table = syllables()
    lines = ["".join(table[i : i + 47]) + " ok 12\r\n" for i in range(0, len(table), 47)]
    return "".join(lines)


def run_timed(cmd, stdout=subprocess.DEVNULL, env=None):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.perf_counter()
    subprocess.run(cmd, stdout=stdout, stderr=subprocess.DEVNULL, env=env)
    wall = time.perf_counter() - t0
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def loop_times(bin_dir, name, src, runs):
    """The loop's best round in memory, ns per input byte, at each level ('-' where the machine lacks it)."""
    times = []
    for level in ("base", "avx2"):
        tool = os.path.join(bin_dir, "bench_loops")
        if not os.path.exists(tool):
            times.append("-")
            continue
        out = subprocess.run([tool, name, src, level, str(runs)], capture_output=True, text=True).stdout.split()
        times.append(out[4] if len(out) > 4 and out[1] == level else "-")
    return times


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("build")
    ap.add_argument("older", nargs="?")
    ap.add_argument("--mb", type=int, default=100)
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--text", choices=["prose", "table"], default="prose")
    ap.add_argument("--only", help="the programs to time, by name, comma-separated (all by default)")
    ap.add_argument("--vector", choices=["best", "base"], default="best",
                    help="the converters' vector level: the best the processor has, or the baseline")
    a = ap.parse_args()
    env = dict(os.environ, RIVO_VECTOR=a.vector)
    bin_dir = os.path.join(os.path.abspath(a.build), "convert")
    old_dir = os.path.join(os.path.abspath(a.older), "convert") if a.older else None
    work = tempfile.mkdtemp(prefix="rivo-bench-")
    try:
        block = prose_block(4 << 20) if a.text == "prose" else table_block()
        raw = block.encode("utf-8")
        repeat = max(1, (a.mb << 20) // len(raw))
        p = lambda name: os.path.join(work, name)
        with open(p("in.txt"), "wb") as f:
            for _ in range(repeat):
                f.write(raw)
        subprocess.run(f"iconv -f UTF-8 -t EUC-KR {p('in.txt')} > {p('in.k01')}", shell=True, check=True)
        subprocess.run(f"iconv -f UTF-8 -t JOHAB {p('in.txt')} > {p('in.tbj')}", shell=True, check=True)
        subprocess.run(f"iconv -f UTF-8 -t UCS-2BE {p('in.txt')} > {p('pre.uc2')}", shell=True, check=True)
        subprocess.run([os.path.join(bin_dir, "jojamo"), p("in.tbj"), p("in.uc2")], stdout=subprocess.DEVNULL, check=True)
        rows = [
            ("wanjo", "in.k01", "tbj", "EUC-KR", "JOHAB", "in.k01"),
            ("jowan", "in.tbj", "k01", "JOHAB", "EUC-KR", "in.tbj"),
            ("jouni", "in.tbj", "uc2", "JOHAB", "UCS-2BE", "in.tbj"),
            ("jojamo", "in.tbj", "uc2", "JOHAB", "UCS-2BE", "in.tbj"),
            ("unijo", "in.uc2", "tbj", "UCS-2BE", "JOHAB", "pre.uc2"),
            ("uniutf", "in.uc2", "txt", "UTF-16BE", "UTF-8", "in.uc2"),
            ("utfuni", "in.txt", "uc2", "UTF-8", "UTF-16BE", "in.txt"),
        ]
        print(f"{a.text} text, {a.mb} MB of UTF-8; best of {a.runs} rounds; seconds; vector level {a.vector}")
        head = f"{'program':8}{'in-MB':>7}{'out-MB':>7}{'wall':>8}{'cpu':>8}{'dd':>8}{'vs dd':>8}{'cpu/dd':>8}{'cp':>8}{'iconv':>8}{'base':>7}{'avx2':>7}"
        if old_dir:
            head += f"{'older':>8}{'older/':>8}"
        print(head)
        only = a.only.split(",") if a.only else PROGRAMS
        for name, src, ext, fr, to, iconv_src in (r for r in rows if r[0] in only):
            prog = os.path.join(bin_dir, name)
            src, out = p(src), p("out." + ext)
            subprocess.run([prog, src, out], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            big = out if os.path.getsize(out) > os.path.getsize(src) else src
            res = {k: [] for k in ("wall", "cpu", "dd", "cp", "iconv", "older", "ratio", "cpu_ratio", "old_ratio")}
            for r in range(a.runs):
                conv = lambda: run_timed([prog, src, out], env=env)
                dd = lambda: run_timed(["dd", f"if={big}", f"of={p('copy')}", "bs=64k", "status=none"])
                (cw, cc), (dw, _) = (conv(), dd()) if r % 2 == 0 else tuple(reversed((dd(), conv())))
                pw, _ = run_timed(["cp", big, p("copy")])
                iw, _ = run_timed(["sh", "-c", f"iconv -f {fr} -t {to} '{p(iconv_src)}' > '{p('out.iconv')}'"])
                res["wall"].append(cw)
                res["cpu"].append(cc)
                res["dd"].append(dw)
                res["cp"].append(pw)
                res["iconv"].append(iw)
                res["ratio"].append(cw / dw)
                res["cpu_ratio"].append(cc / dw)
                if old_dir and os.path.exists(os.path.join(old_dir, name)):
                    ow, _ = run_timed([os.path.join(old_dir, name), src, p("out.old")], env=env)
                    res["older"].append(ow)
                    res["old_ratio"].append(ow / cw)
            mb = lambda f: os.path.getsize(f) / 1048576
            line = (f"{name:8}{mb(src):7.1f}{mb(out):7.1f}{min(res['wall']):8.3f}{min(res['cpu']):8.3f}"
                    f"{min(res['dd']):8.3f}{sorted(res['ratio'])[len(res['ratio']) // 2]:7.2f}x"
                    f"{sorted(res['cpu_ratio'])[len(res['cpu_ratio']) // 2]:7.2f}x"
                    f"{min(res['cp']):8.3f}{min(res['iconv']):8.3f}")
            line += "".join(f"{t:>7}" for t in loop_times(bin_dir, name, src, min(a.runs, 5)))
            if res["older"]:
                line += f"{min(res['older']):8.3f}{sorted(res['old_ratio'])[len(res['old_ratio']) // 2]:7.2f}x"
            print(line, flush=True)
        print("vs dd: the converter's wall time over dd's for the larger of its input and output, the median")
        print("of the rounds' ratios; cpu/dd: its processor time over dd's wall time; base, avx2: the loop")
        print("alone in memory at that vector level, ns per input byte. unijo reads jamo sequences, which")
        print("iconv cannot: iconv converts the same text precomposed.")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
