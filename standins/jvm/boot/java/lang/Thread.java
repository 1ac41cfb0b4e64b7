package java.lang;

public class Thread implements Runnable {
    private static int threadNumber;
    private Runnable target;
    private String name;
    private int eetop;  // the machine's thread record
    private boolean started;
    private boolean finished;

    public Thread() { this(null, null); }
    public Thread(Runnable target) { this(target, null); }
    public Thread(String name) { this(null, name); }
    public Thread(Runnable target, String name) {
        this.target = target;
        this.name = name != null ? name : "Thread-" + nextNumber();
    }
    private static synchronized int nextNumber() { return threadNumber++; }
    public void run() { if (target != null) target.run(); }
    public synchronized void start() {
        if (started) throw new IllegalThreadStateException();
        started = true;
        start0();
    }
    private native void start0();
    // Called by the machine on the thread itself when run() has returned.
    private synchronized void exit() { finished = true; notifyAll(); }
    public final synchronized void join() throws InterruptedException { while (started && !finished) wait(0); }
    public final synchronized boolean isAlive() { return started && !finished; }
    public final String getName() { return name; }
    public static native Thread currentThread();
    public static native void sleep(long millis) throws InterruptedException;
    public static native void yield();
    public static native boolean holdsLock(Object obj);
    public String toString() { return "Thread[" + name + "]"; }
}
