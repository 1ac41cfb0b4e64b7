"""Command blocks of a page, run as a user pastes them into one terminal.

A block is a fenced block whose info string starts with a given word
("sh tour" for the README's tour, "sh" for the pages of docs/); the words
after it are its marks:

  serve         the block is one command that runs until it is ended (the
                stand-in host's server): it runs beside the later blocks,
                which start once it says it serves, and is ended by SIGTERM
                at the end
  ui=NAME       the block's windowed programs are driven by the staged UI
                script samples/tour/NAME.ui (OSTRIN_UI_SCRIPT), offscreen
  skip REASON   the block is not run; the reason is printed in its place

The blocks run in a fresh account: its own home (with the data home under
it), run-time folder and temporary folder.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

# How long the server may take to say it serves.
SERVE_SECONDS = 30


def fenced_blocks(text, info):
    """(marks, lines, line number) of each block whose info string is
    `info` with marks after it, in order."""
    blocks = []
    pattern = r"^```" + re.escape(info) + r"(?=[ \n])([^\n]*)\n(.*?)^```"
    for m in re.finditer(pattern, text, re.M | re.S):
        line = text.count("\n", 0, m.start()) + 1
        blocks.append((m.group(1).split(), m.group(2).splitlines(), line))
    return blocks


def skip_reason(marks):
    """The reason a block marked "skip" gives, else None."""
    return " ".join(marks[marks.index("skip") + 1:]) if "skip" in marks else None


def commands(lines):
    return [l for l in lines if l.strip() and not l.lstrip().startswith("#")]


def blocks_script(blocks, stage, serve_log, name):
    """One bash script that runs the blocks as a user pastes them; it says
    "NAME: block N" before each block, "NAME: done" after the last, and
    "NAME: server ended" once a served block ended at SIGTERM."""
    out = [
        "set -e",
        "blocks_serve=",
        "trap '[ -z \"$blocks_serve\" ] || kill -TERM $blocks_serve 2>/dev/null || true' EXIT",
    ]
    for number, (marks, lines, *_) in enumerate(blocks, 1):
        reason = skip_reason(marks)
        if reason is not None:
            out.append(f"echo {quote(f'{name}: block {number} skipped: {reason}')}")
            continue
        out.append(f"echo '{name}: block {number}'")
        ui = [m[3:] for m in marks if m.startswith("ui=")]
        if ui:
            out.append(f"export OSTRIN_UI_SCRIPT={stage}/samples/tour/{ui[0]}.ui")
        else:
            out.append("unset OSTRIN_UI_SCRIPT")
        if "serve" in marks:
            (line,) = commands(lines)
            out += [
                # The command on a line of its own: a comment after it ends there.
                "(",
                f"exec {line}",
                f") >{serve_log} 2>&1 &",
                "blocks_serve=$!",
                f"for i in $(seq {SERVE_SECONDS * 10}); do",
                f"  grep -q 'as server' {serve_log} && break",
                "  kill -0 $blocks_serve 2>/dev/null || break",
                "  sleep 0.1",
                "done",
                f"grep -q 'as server' {serve_log} || {{ echo '{name}: the server did not start:'; cat {serve_log}; exit 1; }}",
            ]
        else:
            out += lines
    out += [
        "unset OSTRIN_UI_SCRIPT",
        f"echo '{name}: done'",
        "if [ -n \"$blocks_serve\" ]; then",
        "  kill -TERM $blocks_serve",
        f"  wait $blocks_serve && echo '{name}: server ended'",
        "  blocks_serve=",
        "fi",
    ]
    return "\n".join(out) + "\n"


def quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def account_processes(runtime):
    """Processes whose run-time folder is the account's."""
    mine = ("XDG_RUNTIME_DIR=" + runtime).encode()
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                env = f.read().split(b"\0")
            with open(f"/proc/{name}/stat") as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                    continue
        except OSError:
            continue
        if mine in env:
            found.append(int(name))
    return found


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "(ended)"


def fresh_account(root, folders=(), leave_out=()):
    """The environment of a fresh account under root: its own home, run-time
    folder (0700) and temporary folder, made there with the folders named;
    this one's environment without the tool set's, the user folders' and the
    leave_out variables (prefixes)."""
    for d in ("home", "run", "tmp", *folders):
        os.makedirs(os.path.join(root, d))
    os.chmod(os.path.join(root, "run"), 0o700)
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("OSTRIN_", "MERROW", "XDG_", *leave_out))}
    env.update(HOME=os.path.join(root, "home"),
               XDG_RUNTIME_DIR=os.path.join(root, "run"),
               TMPDIR=os.path.join(root, "tmp"),
               QT_QPA_PLATFORM="offscreen")
    return env


def end_account(root, env):
    """Ends what is left running of the account of env and removes root."""
    for pid in account_processes(env["XDG_RUNTIME_DIR"]):
        try:
            os.kill(pid, 9)
        except OSError:
            pass
    shutil.rmtree(root, ignore_errors=True)


class FreshAccount:
    """A new user's account under a temporary folder: home, run-time folder,
    temporary folder and a working folder `work`; `env` is its environment
    (offscreen windows, none of the caller's own settings)."""

    def __init__(self, stage, prefix, under=None):
        self.stage = stage
        self.root = tempfile.mkdtemp(prefix=prefix, dir=under)
        self.work = os.path.join(self.root, "work")
        self.env = fresh_account(self.root, ["work"])

    def run_blocks(self, blocks, name, seconds, cwd=None):
        """The blocks pasted into one shell in the working folder (or cwd);
        the finished run and a text of what it said."""
        script = blocks_script(blocks, self.stage, os.path.join(self.root, "serve.log"), name)
        run = subprocess.run(["bash", "-c", script], cwd=cwd or self.work, env=self.env,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=seconds)
        return run, f"standard output:\n{run.stdout}\nstandard error:\n{run.stderr}"

    def end_daemon(self):
        subprocess.run([os.path.join(self.stage, "bin", "hostdaemon"), "/exit"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)

    def left_running(self):
        """The command lines of the account's processes that still run once
        the communication daemon (which outlives its clients) is told to end."""
        self.end_daemon()
        for _ in range(100):
            left = account_processes(self.env["XDG_RUNTIME_DIR"])
            if not left:
                break
            time.sleep(0.05)
        return [command_line(pid) for pid in left]

    def remove(self):
        """Ends what of the account runs and removes its folder."""
        self.end_daemon()
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for _ in range(100):
                left = account_processes(self.env["XDG_RUNTIME_DIR"])
                if not left:
                    break
                for pid in left:
                    try:
                        os.kill(pid, sig)
                    except OSError:
                        pass
                time.sleep(0.05)
        shutil.rmtree(self.root, ignore_errors=True)
