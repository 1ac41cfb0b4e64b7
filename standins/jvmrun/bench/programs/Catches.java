// Exceptions of the program's own: a class hierarchy thrown through a
// few frames, caught by the nearest matching handler, finally blocks,
// causes chained and rethrown, messages read back.
public class Catches {
    static class AppException extends Exception {
        final int code;
        AppException(String message, int code) { super(message); this.code = code; }
    }

    static class Retry extends AppException {
        Retry(int code) { super("retry " + code, code); }
    }

    static class Fatal extends AppException {
        Fatal(int code, Throwable cause) { super("fatal " + code, code); initCause(cause); }
    }

    static int finallies;

    static int work(int i) throws AppException {
        try {
            if (i % 5 == 0) throw new Retry(i);
            if (i % 11 == 0) throw new IllegalStateException("state " + i);
            return i;
        } finally {
            finallies++;
        }
    }

    static int wrapped(int i) throws AppException {
        try {
            return work(i) * 2;
        } catch (IllegalStateException e) {
            throw new Fatal(i, e);
        }
    }

    public static void main(String[] args) {
        int n = args.length > 0 ? Integer.parseInt(args[0]) : 300;
        int retries = 0, fatals = 0, total = 0, causes = 0;
        StringBuilder last = new StringBuilder();
        for (int i = 1; i <= n; i++) {
            try {
                total += wrapped(i);
            } catch (Retry e) {
                retries++;
                total += e.code;
            } catch (AppException e) {
                fatals++;
                if (e.getCause() instanceof IllegalStateException) causes++;
                last.setLength(0);
                last.append(e.getMessage()).append(" <- ").append(e.getCause().getMessage());
            }
        }
        System.out.println("total " + total + " retries " + retries + " fatals " + fatals + " causes " + causes);
        System.out.println("finallies " + finallies + " last " + last);
    }
}
