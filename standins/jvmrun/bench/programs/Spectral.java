// The spectral norm of an infinite matrix by the power method: double
// loops over arrays and a small method called in the innermost loop.
public class Spectral {
    static double a(int i, int j) { return 1.0 / ((i + j) * (i + j + 1) / 2 + i + 1); }

    static void times(double[] v, double[] out, boolean transposed) {
        for (int i = 0; i < v.length; i++) {
            double s = 0;
            for (int j = 0; j < v.length; j++) s += (transposed ? a(j, i) : a(i, j)) * v[j];
            out[i] = s;
        }
    }

    static void timesTransposed(double[] v, double[] out, double[] tmp) {
        times(v, tmp, false);
        times(tmp, out, true);
    }

    public static void main(String[] args) {
        int n = args.length > 0 ? Integer.parseInt(args[0]) : 100;
        double[] u = new double[n], v = new double[n], tmp = new double[n];
        java.util.Arrays.fill(u, 1.0);
        for (int i = 0; i < 10; i++) {
            timesTransposed(u, v, tmp);
            timesTransposed(v, u, tmp);
        }
        double vbv = 0, vv = 0;
        for (int i = 0; i < n; i++) { vbv += u[i] * v[i]; vv += v[i] * v[i]; }
        System.out.printf("%.9f%n", Math.sqrt(vbv / vv));
    }
}
